// Names for tests of what the process keeps by name (loaded sounds, fonts,
// monster types, minimaps): a test run twice in one process, or after
// another that used the same name, must not find it loaded already.
#pragma once

#include <string>

namespace corvane::testing {

// The stem with a number no earlier call in this process gave.
inline std::string unused_name(const std::string& stem) {
  static int given = 0;
  return stem + std::to_string(++given);
}

}  // namespace corvane::testing
