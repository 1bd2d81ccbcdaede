#include "core/type_name.hpp"

#include <cstdlib>
#include <memory>

#include <boost/core/demangle.hpp>

namespace corvane {

namespace {

const char* raw_name(const std::type_info& type) {
  const char* name = type.name();
  return *name == '*' ? name + 1 : name;
}

}  // namespace

std::optional<std::string> demangled_type_name(const std::type_info& type) {
  boost::core::scoped_demangled_name demangled(raw_name(type));
  if (!demangled.get()) return std::nullopt;
  return std::string(demangled.get());
}

std::string readable_type_name(const std::type_info& type) {
  return demangled_type_name(type).value_or(raw_name(type));
}

}  // namespace corvane
