// The failure of script evaluation: an operator, a method call or a
// conversion that the values involved do not support.
#pragma once

#include <stdexcept>
#include <string>

namespace corvane::vantrel {

class scripting_error : public std::runtime_error {
 public:
  explicit scripting_error(const std::string& message) : std::runtime_error(message) {}
  // `located`: the message already ends in the place of the statement that
  // failed.
  scripting_error(const std::string& message, bool located) : std::runtime_error(message), located_(located) {}

  // Whether the message already names the statement that failed: the
  // innermost statement names it, the enclosing ones leave it.
  bool located() const { return located_; }

 private:
  bool located_ = false;
};

}  // namespace corvane::vantrel
