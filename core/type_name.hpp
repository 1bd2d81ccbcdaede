// Readable names of run-time types, for diagnostics and error messages.
#pragma once

#include <optional>
#include <string>
#include <typeinfo>

namespace corvane {

// The demangled name of `type`, or nothing when it cannot be demangled. One
// leading '*' of the raw name (which some compilers put before local types)
// is dropped first.
std::optional<std::string> demangled_type_name(const std::type_info& type);

// The demangled name, or the raw one when demangling fails.
std::string readable_type_name(const std::type_info& type);

}  // namespace corvane
