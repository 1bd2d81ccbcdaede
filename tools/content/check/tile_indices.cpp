#include "tools/content/check/tile_indices.hpp"

#include <algorithm>
#include <sstream>

#include "game/actors/monster_desc.hpp"
#include "game/script/integer_literal.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/token_cursor.hpp"
#include "game/ui/tile_ref.hpp"
#include "tools/content/check/content_references.hpp"

namespace corvane::content {

namespace {

using vantrel::tile_ref;
using vantrel::token;

// Line `number` (from 1) of the text, without its indentation.
std::string line_of(const std::string& text, int number) {
  std::istringstream lines(text);
  std::string line;
  for (int n = 0; n < number && std::getline(lines, line); ++n) {
  }
  return line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
}

// The tiles of the appearance line at tokens[at]: a monster's layers by the
// monster file's reader, given the line alone; a table's one tile after the
// word, as its reader reads it.
std::vector<tile_ref> appearance_tiles(const std::string& path, const std::string& text,
                                       const std::vector<token>& tokens, std::size_t at) {
  std::vector<tile_ref> tiles;
  if (path.starts_with("monsters/")) {
    const vantrel::MonsterDesc desc = vantrel::parse_monster_desc(line_of(text, tokens[at].line) + "\n", path);
    for (const vantrel::monster_layer& layer : *desc.states[0]->layers) tiles.push_back(layer.tile);
    return tiles;
  }
  vantrel::token_cursor line(tokens.data() + at + 1, tokens.data() + tokens.size() - 1);
  try {
    if (path == "missiles.txt") {
      // A set and a number, with no markers: "-" is the number's sign.
      const std::string set = line.expect_word();
      tiles.emplace_back(set, vantrel::parse_integer(line));
    } else {
      tiles.push_back(tile_ref::parse(line));
    }
  } catch (const vantrel::parse_error&) {
    // The table's reader reports the line.
  }
  return tiles;
}

}  // namespace

std::optional<content_error> missing_tile(const std::string& path, const std::string& text,
                                          const std::vector<token>& tokens, const std::set<std::string>& tile_sets) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].type != vantrel::WORD || tokens[i].text != "appearance" || !starts_line(tokens, i)) continue;
    for (const tile_ref& tile : appearance_tiles(path, text, tokens, i)) {
      if (!tile_sets.contains(tile.tileset)) continue;
      const int count = vantrel::get_tileset(tile.tileset)->tile_slots();
      if (tile.index >= 0 && tile.index < count) continue;
      return content_error{path, tokens[i].line,
                           "tile " + std::to_string(tile.index) + " of '" + tile.tileset + "' does not exist (it has " +
                               std::to_string(count) + ")"};
    }
  }
  return std::nullopt;
}

}  // namespace corvane::content
