// The names a data file or script uses, found in the game lexer's tokens
// (and in a cutscene's lines), each with the place that names it.
#pragma once

#include <string>
#include <vector>

#include "game/script/token.hpp"
#include "tools/content/check/content_names.hpp"

namespace corvane::content {

struct content_reference {
  content_kind kind;
  std::string name;
  std::string file;
  int line = 0;
  int entry = -1;  // for a room reached through a door or an exit: its entry point
};

// The references of a tokenized file. `area` names the area file the tokens
// come from (its rooms may be named bare); empty for other files.
std::vector<content_reference> token_references(const std::vector<vantrel::token>& tokens, const std::string& area);

// Whether tokens[i] begins a line of its file: a statement's first word.
bool starts_line(const std::vector<vantrel::token>& tokens, std::size_t i);

// The references of a cutscene's commands.
std::vector<content_reference> cutscene_references(const std::string& text, const std::string& file);

}  // namespace corvane::content
