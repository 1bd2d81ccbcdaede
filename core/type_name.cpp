/*
 * Turns a run-time type into text by way of its raw name, from which the demangled form is made;
 * where demangling gives a null, the raw name itself is the result.
 */
#include "core/type_name.hpp"

#include <cstdlib>
#include <memory>

#include <boost/core/demangle.hpp>

namespace corvane {

const char* raw_type_name(const std::type_info& type) {
  const char* name = type.name();
  return *name == '*' ? name + 1 : name;
}

std::optional<std::string> demangled_type_name(const std::type_info& type) {
  boost::core::scoped_demangled_name demangled(raw_type_name(type));
  if (!demangled.get()) return std::nullopt;
  return std::string(demangled.get());
}

std::string readable_type_name(const std::type_info& type) {
  return demangled_type_name(type).value_or(raw_type_name(type));
}

}  // namespace corvane
