// Reading a built-in's arguments. Every read is bounds-checked: a call
// compiled with fewer arguments than the built-in reads throws
// std::out_of_range rather than reading past the vector.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/script/value.hpp"

namespace corvane::vantrel {

inline int int_argument(const std::vector<value>& args, std::size_t i) { return args.at(i).to_int(); }

inline std::string text_argument(const std::vector<value>& args, std::size_t i) { return args.at(i).to_string(); }

// The fallback when the call gave no argument i.
inline int int_argument_or(const std::vector<value>& args, std::size_t i, int fallback) {
  return i < args.size() ? args[i].to_int() : fallback;
}

// The texts of arguments first, first + 1, ... in order.
inline std::vector<std::string> text_arguments_from(const std::vector<value>& args, std::size_t first) {
  std::vector<std::string> texts;
  for (std::size_t i = first; i < args.size(); ++i) texts.push_back(args[i].to_string());
  return texts;
}

}  // namespace corvane::vantrel
