// The failure of script evaluation: an operator, a method call or a
// conversion that the values involved do not support.
#pragma once

#include <stdexcept>
#include <string>

namespace corvane::vantrel {

class scripting_error : public std::runtime_error {
 public:
  explicit scripting_error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace corvane::vantrel
