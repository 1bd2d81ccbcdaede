// The grammar of song scripts. Layout carries no meaning: one scanner runs
// over every token, and statements end at ";" or "}".
#pragma once

#include <cstddef>
#include <vector>

#include "audio/isong.hpp"
#include "core/token_scanner.hpp"

namespace corvane::audio {

// Repeats and section copies multiply instructions; past this many appended
// in all, a script is refused rather than allowed to exhaust memory.
inline constexpr std::size_t isong_instruction_limit = 1000000;
// Blocks nest by recursion; past this depth a script is refused before the
// stack runs out.
inline constexpr std::size_t isong_nesting_limit = 256;

struct isong_parser {
  isong& song;
  token_scanner& scanner;
  // Instructions appended to any list so far, counted against the limit.
  std::size_t appended = 0;
  // Blocks open around the one being parsed.
  std::size_t depth = 0;
};

// The whole script, then the jumps' targets.
void parse_isong_script(isong_parser& parser);

// `word` is the statement word just read; appends to `target`.
void parse_isong_instruction(isong_parser& parser, const qstring& word, std::vector<isong_instruction>& target);
std::vector<isong_instruction> parse_isong_block(isong_parser& parser);
// After "if".
isong_condition parse_isong_condition(token_scanner& scanner);

}  // namespace corvane::audio
