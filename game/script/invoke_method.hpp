// The guarded method call of scripts, and the walk over a sequence object
// that the for loop and the spread argument share.
#pragma once

#include <vector>

#include "game/script/value.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {

// Calls the target object's method. An integer target throws "Scripting
// error" before any call. A std::runtime_error from the method becomes a
// scripting_error "<target text>.<name>: <its message>", the text taken after
// the failure, so nested guarded calls stack their prefixes outer first.
// Anything else (std::out_of_range from list indexing) passes unchanged.
value invoke_method(const value& target, const qstring& name, const std::vector<value>& args);

// The target's "length" through invoke_method, as an integer ("object not
// convertible to int" otherwise). Items 0 .. length-1 are then read with the
// object's get_item.
int sequence_length(const value& sequence);

}  // namespace corvane::vantrel
