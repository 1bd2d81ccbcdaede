// The fixed table between SDL scancodes and their upper-case names ("A",
// "RETURN", "KP_ENTER" ...). Codes without a name are written "_" + number.
#pragma once

#include <cstdint>

#include "names/qstring.hpp"

namespace corvane {

// The name of the code; an unnamed code logs an error and gives "_<code>".
qstring scancode_to_name(std::int32_t scancode);

// The code of the name, or of an "_<number>" name; 0 (after an error line)
// when the name is not recognised. "UNKNOWN" counts as not recognised.
std::int32_t name_to_scancode(const qstring& name);

}  // namespace corvane
