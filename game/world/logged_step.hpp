// A step of the tick or of level entry whose failure is logged at level 4
// with the step's own line and passed on.
#pragma once

#include "util/log.hpp"

namespace corvane::vantrel::game {

template <typename Body>
void logged_step(const char* failure, Body&& body) {
  try {
    body();
  } catch (...) {
    log(log_error, failure);
    throw;
  }
}

}  // namespace corvane::vantrel::game
