// Readable names of run-time types, for diagnostics and error messages.
#pragma once

#include <optional>
#include <string>
#include <typeinfo>

namespace corvane {

// The compiler's raw name of `type` with one leading '*' dropped (some
// compilers put it before local types); the form class registries key on.
const char* raw_type_name(const std::type_info& type);

// The demangled name of `type`, or nothing when it cannot be demangled; made
// from raw_type_name.
std::optional<std::string> demangled_type_name(const std::type_info& type);

// The demangled name, or the raw one when demangling fails.
std::string readable_type_name(const std::type_info& type);

}  // namespace corvane
