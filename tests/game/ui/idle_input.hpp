// Every input released: a key left held by an earlier run (its release was
// never delivered) must not swallow the next press of the same key.
#pragma once

#include <algorithm>
#include <iterator>

#include "game/ui/input.hpp"

namespace corvane::vantrel::testing {

inline void release_all_input() {
  for (auto& flags : Input::sources) std::fill(std::begin(flags), std::end(flags), false);
  Input::reset();
}

}  // namespace corvane::vantrel::testing
