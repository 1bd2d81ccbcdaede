// The script lexer: the whole text of a script or data file in, a flat token
// vector out. Leading spaces become INDENT and DEDENT tokens, every logical
// line ends in NEWLINE and the stream in one END_OF_FILE.
#pragma once

#include <string>
#include <vector>

#include "game/script/token.hpp"

namespace corvane::vantrel {

// Appends the tokens of `text` to `tokens` (which is not cleared), each named
// `file_name`. Never throws on bad input: every problem is logged at error
// level with its position and lexing goes on, so the result always holds the
// invariants below. Only a failed allocation escapes.
//
// Invariants of the appended tokens: the last is the only END_OF_FILE; every
// logical line that yields tokens ends in NEWLINE; INDENT and DEDENT stand
// only at the start of a logical line, and every INDENT is matched by a later
// DEDENT before END_OF_FILE.
void tokenize(const std::string& text, std::vector<token>& tokens, const std::string& file_name);

// "Lexer error in file \"a.txt\" at line 3, column 7": the head of every
// lexer message, followed by ": " and the description.
std::string lexer_error_prefix(const std::string& file_name, int line, int column);

}  // namespace corvane::vantrel
