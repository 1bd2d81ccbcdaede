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

// A refusal logged where it was raised (an object past the level's
// budget): the host of the run it ends adds no line of its own. A method
// call that rewraps one keeps it a refusal.
class logged_refusal : public scripting_error {
 public:
  explicit logged_refusal(const std::string& message) : scripting_error(message) {}
};

}  // namespace corvane::vantrel
