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

// A menu shows at most this many entries, as many as a call may name, and
// at most so many bytes of them, a line of the screen's width (under 256
// bytes) for each: more is no menu a player could use, only memory and the
// time its every frame takes to lay out the entries.
inline constexpr std::size_t max_menu_entries = 1000;
inline constexpr std::size_t max_menu_text_bytes = std::size_t{256} << 10;

// The texts of arguments first, first + 1, ... in order, as the entries of a
// menu (its answers, choices or item names). More than max_menu_entries
// throws scripting_error "Too many menu entries: <count>, at most 1000"
// before any text is made; texts together past max_menu_text_bytes throw
// "Menu entries too long: more than 262144 bytes" as soon as they pass.
std::vector<std::string> menu_entries_from(const std::vector<value>& args, std::size_t first);

}  // namespace corvane::vantrel
