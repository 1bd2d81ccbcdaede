// The graphics layer's failure: a driver cannot start, or OpenGL reported an
// error. It carries no description; the log lines before it say what went
// wrong. The display catches it to try a lower scale or the next driver.
#pragma once

#include "util/exception.hpp"

namespace corvane::quorvellis {

class exception : public corvane::error {
 public:
  exception() = default;
  const char* what() const noexcept override { return "quorvellis::exception"; }
};

}  // namespace corvane::quorvellis
