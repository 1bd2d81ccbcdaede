// The text of the standard library's own range error for reading element
// `index` of a vector of `size` elements with at(): what a list index or a
// built-in's missing argument throws, message and all.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::testing {

inline std::string vector_range_error(std::size_t index, std::size_t size) {
  try {
    static_cast<void>(std::vector<char>(size).at(index));
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "<in range>";
}

}  // namespace corvane::testing
