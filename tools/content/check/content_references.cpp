/*
 * Gathers the names that scripts, data tables and cutscenes use, each with its kind, file and
 * line, without checking that they exist. Scripts and tables arrive as tokens: token_scan walks
 * them once, matching calls and line-opening statements against two tables of words. Cutscenes
 * arrive as plain text and are split into lines and words here. Room references may also carry an
 * entry number, which the caller can check once the levels are loaded.
 */
#include "tools/content/check/content_references.hpp"

#include <map>
#include <sstream>

namespace corvane::content {

namespace {

using vantrel::token;

// The built-ins and methods whose string arguments name something.
const std::map<std::string, content_kind>& naming_calls() {
  static const std::map<std::string, content_kind> calls = {
      {"create_monster", content_kind::monster_type},
      {"create_monster_with_id", content_kind::monster_type},
      {"create_item", content_kind::item},
      {"drop_item", content_kind::item},
      {"player_has", content_kind::item},
      {"player_has_equipped", content_kind::item},
      {"player_receive", content_kind::item},
      {"player_equip", content_kind::item},
      {"player_unequip", content_kind::item},
      {"buy_menu", content_kind::item},
      {"create_corpse", content_kind::tile_set},
      {"enter_level", content_kind::room},
      {"play_cutscene", content_kind::cutscene},
      {"set_room", content_kind::minimap},
      {"play_sound", content_kind::sound},
      {"play_displaced_sound", content_kind::sound},
      {"launch_missile", content_kind::missile},
  };
  return calls;
}

// Data statements whose next word names something.
const std::map<std::string, content_kind>& naming_statements() {
  static const std::map<std::string, content_kind> statements = {
      {"appearance", content_kind::tile_set},
      {"corpse", content_kind::tile_set},
      {"layer", content_kind::map},
      {"music", content_kind::music},
  };
  return statements;
}

// Holds references to the caller's tokens and area, so it must not outlive them; token_references
// uses it as a temporary.
class token_scan {
 public:
  token_scan(const std::vector<token>& tokens, const std::string& area) : tokens(tokens), area(area) {}

  std::vector<content_reference> run() {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (!is(i, vantrel::WORD)) continue;
      if (is_symbol(i + 1, "(")) call(i);
      // Not an alternative to the call above: a word that opens a line and has "(" after it is
      // tried as both.
      if (starts_line(tokens, i)) statement(i);
    }
    return found;
  }

 private:
  bool is(std::size_t i, int type) const { return i < tokens.size() && tokens[i].type == type; }
  bool is_symbol(std::size_t i, const char* text) const { return is(i, vantrel::SYMBOL) && tokens[i].text == text; }
  void add(content_kind kind, std::size_t i, int entry = -1) {
    found.push_back({kind, tokens[i].text, tokens[i].file_name, tokens[i].line, entry});
  }

  // The string literals that stand as whole arguments of the call at `i`.
  void call(std::size_t i) {
    const auto kind = naming_calls().find(tokens[i].text);
    if (kind == naming_calls().end()) return;
    int depth = 0;
    // Starts at the "(", which raises depth to 1, so j - 1 below is at least the called word. A
    // line end stops the scan even if brackets are still open.
    for (std::size_t j = i + 1; j < tokens.size() && !is(j, vantrel::NEWLINE); ++j) {
      if (is_symbol(j, "(") || is_symbol(j, "[")) ++depth;
      if (is_symbol(j, ")") || is_symbol(j, "]")) {
        if (--depth == 0) return;
      }
      // Depth 1 means the call's own arguments: in drop_item("a", f("b")) only "a" is taken here,
      // and f gets its own turn in run(). A string joined to something else by an operator is
      // skipped, since it is only part of a name.
      if (depth == 1 && is(j, vantrel::STRING) && (is_symbol(j - 1, "(") || is_symbol(j - 1, ",")) &&
          (is_symbol(j + 1, ")") || is_symbol(j + 1, ",")))
        add(kind->second, j);
    }
  }

  void statement(std::size_t i) {
    const std::string& word = tokens[i].text;
    const auto kind = naming_statements().find(word);
    if (kind != naming_statements().end() && is(i + 1, vantrel::WORD)) add(kind->second, i + 1);
    // Doors and exits count only in area files, as a bare room name needs the area to complete it.
    if (area.empty()) return;
    if (word == "door" && is(i + 1, vantrel::WORD)) room_then_options(i + 2);
    if (word == "exit" && is(i + 1, vantrel::WORD)) room_then_options(i + 2);
  }

  // "ROOM" or "AREA / ROOM", the entry number, then a door's options.
  void room_then_options(std::size_t j) {
    if (!is(j, vantrel::WORD)) return;
    // Keeps the first word of the room for the reported line, as j may move on.
    const std::size_t at = j;
    std::string room = area + "/" + tokens[j].text;
    if (is_symbol(j + 1, "/") && is(j + 2, vantrel::WORD)) {
      room = tokens[j].text + "/" + tokens[j + 2].text;
      // Leaves j on the room's last word in both forms, so the entry number is at j + 1 either
      // way. In area "caverns", "hall 2" gives "caverns/hall" and "crypt / hall 2" gives
      // "crypt/hall", both with entry 2.
      j += 2;
    }
    // -1 stands for no entry number; content_check.cpp keeps only entries from 0 up for its entry
    // point check.
    int entry = -1;
    if (is(j + 1, vantrel::WORD)) {
      try {
        entry = std::stoi(tokens[j + 1].text);
      } catch (const std::exception&) {
        // Not a number: the game's reader reports the line.
      }
    }
    found.push_back({content_kind::room, room, tokens[at].file_name, tokens[at].line, entry});
    for (std::size_t k = j + 1; k < tokens.size() && !is(k, vantrel::NEWLINE); ++k)
      if (is(k, vantrel::WORD) && tokens[k].text == "key" && is(k + 1, vantrel::WORD)) add(content_kind::item, k + 1);
  }

  const std::vector<token>& tokens;
  const std::string& area;
  std::vector<content_reference> found;
};

}  // namespace

bool starts_line(const std::vector<token>& tokens, std::size_t i) {
  // The first token has nothing before it, and the test below would read tokens[-1].
  if (i == 0) return true;
  const int before = tokens[i - 1].type;
  // A line whose indentation changes has an INDENT or DEDENT just before its first word, not the
  // NEWLINE.
  return before == vantrel::NEWLINE || before == vantrel::INDENT || before == vantrel::DEDENT;
}

std::vector<content_reference> token_references(const std::vector<token>& tokens, const std::string& area) {
  return token_scan(tokens, area).run();
}

std::vector<content_reference> cutscene_references(const std::string& text, const std::string& file) {
  // The word of each command that names something.
  static const std::map<std::string, std::pair<std::size_t, content_kind>> commands = {
      {"level", {1, content_kind::room}},
      {"create", {4, content_kind::tile_set}},
      {"set_appearance", {2, content_kind::tile_set}},
      {"play_music", {1, content_kind::music}},
      {"play_sound", {1, content_kind::sound}},
  };
  std::vector<content_reference> found;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blank lines are skipped, so that the numbers match the file's lines.
    ++number;
    std::istringstream words_of_line(line);
    std::vector<std::string> words;
    for (std::string word; words_of_line >> word;) words.push_back(word);
    if (words.empty()) continue;
    const auto command = commands.find(words[0]);
    // A command too short to hold its name is passed over, which also keeps the index below in
    // range.
    if (command == commands.end() || command->second.first >= words.size()) continue;
    found.push_back({command->second.second, words[command->second.first], file, number});
  }
  return found;
}

}  // namespace corvane::content
