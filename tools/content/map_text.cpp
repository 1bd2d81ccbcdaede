/*
 * Reads a map description in two ways, both from the numbered lines of description_lines.
 * parse_map_text is strict: it takes the header entries up to "grid", then the raw rows, and
 * throws at the first mistake. map_text_places_of walks the same header, skips what it cannot use
 * and records line numbers. A change to the header's form, such as where a legend's key and value
 * pairs begin, has to be made in both.
 */
#include "tools/content/map_text.hpp"

#include <stdexcept>

#include "tools/content/description_text.hpp"

namespace corvane::content {

namespace {

std::uint8_t byte_word(const description_line& line, const std::string& word) {
  const int value = int_word(line, word);
  // The range is tested before the cast, which would turn 256 into 0.
  if (value < 0 || value > 255) throw_line_error(line, word + " is outside 0..255");
  return static_cast<std::uint8_t>(value);
}

// Needs a line of at least six words, which parse_map_text checks first: "legend", the character
// and the four layers. Those are read without a further test of the count.
map_cell_legend legend_entry(const description_line& line) {
  map_cell_legend cell;
  for (std::size_t layer = 0; layer < 4; ++layer) {
    const std::string& word = line.words[2 + layer];
    if (word == "-") continue;
    const int tile = int_word(line, word);
    if (tile < 0 || tile > max_map_tile) throw_line_error(line, "tile number outside 0.." + std::to_string(max_map_tile));
    cell.tiles[layer] = tile;
  }
  // The optional pairs start at word 6, and a key given twice keeps its later value.
  for (std::size_t i = 6; i < line.words.size(); i += 2) {
    if (i + 1 >= line.words.size()) throw_line_error(line, "'" + line.words[i] + "' without a value");
    const std::string& key = line.words[i];
    const std::uint8_t value = byte_word(line, line.words[i + 1]);
    if (key == "code") cell.code = value;
    else if (key == "shape") cell.shape = value;
    else if (key == "flags") cell.flags = value;
    else if (key == "upper") cell.upper_start = value;
    else throw_line_error(line, "unknown cell field '" + key + "'");
  }
  return cell;
}

}  // namespace

tile_map_file parse_map_text(const std::string& text) {
  const std::vector<description_line> lines = description_lines(text);
  std::string tileset;
  std::map<char, map_cell_legend> legend;
  // Keeps the line count when no "grid" line is found; a "grid" on the last line gives the same
  // value. Both leave an empty range of rows, reported below as a missing grid.
  std::size_t grid_start = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const description_line& line = lines[i];
    if (line.words.empty()) continue;
    const std::string& key = line.words[0];
    if (key == "tileset") {
      expect_words(line, 2, 2);
      tileset = line.words[1];
    } else if (key == "legend") {
      // Fourteen words are the six fixed ones and four pairs. An odd count such as 7 passes here
      // and is refused in legend_entry.
      expect_words(line, 6, 14);
      // The size is in bytes, so a character that UTF-8 encodes in several bytes is refused.
      if (line.words[1].size() != 1) throw_line_error(line, "a legend names one character");
      if (!legend.emplace(line.words[1][0], legend_entry(line)).second)
        throw_line_error(line, "character '" + line.words[1] + "' given twice");
    } else if (key == "grid") {
      expect_words(line, 1, 1);
      grid_start = i + 1;
      break;
    } else {
      throw_line_error(line, "unknown map entry '" + key + "'");
    }
  }
  if (tileset.empty()) throw std::invalid_argument("the map names no tile set");
  if (grid_start > lines.size()) throw std::invalid_argument("the map has no grid");
  std::size_t grid_end = lines.size();
  while (grid_end > grid_start && lines[grid_end - 1].text.empty()) --grid_end;
  // The trimming above looks at the text and not the words, so a last row of spaces still counts
  // as cells. A blank line between rows is kept and fails the length test below.
  if (grid_end == grid_start) throw std::invalid_argument("the map has no grid");
  std::vector<std::string> rows;
  for (std::size_t i = grid_start; i < grid_end; ++i) {
    const description_line& line = lines[i];
    if (line.text.size() != lines[grid_start].text.size()) throw_line_error(line, "row of a different length");
    // Runs after the whole header is read, so the legend is complete whatever order its lines came
    // in.
    for (const char c : line.text)
      if (!legend.contains(c)) throw_line_error(line, std::string("no legend for '") + c + "'");
    rows.push_back(line.text);
  }
  return tile_map_file(tileset, std::move(rows), std::move(legend));
}

map_text_places map_text_places_of(const std::string& text) {
  map_text_places places;
  for (const description_line& line : description_lines(text)) {
    const std::vector<std::string>& w = line.words;
    if (w.empty()) continue;
    if (w[0] == "grid") break;
    if (w[0] == "tileset" && w.size() == 2) {
      // A later tile set line replaces an earlier one, as it does in parse_map_text.
      places.tileset = w[1];
      places.tileset_line = line.number;
    }
    for (std::size_t i = 6; w[0] == "legend" && i + 1 < w.size(); i += 2) {
      if (w[i] != "code") continue;
      try {
        places.code_lines.emplace(int_word(line, w[i + 1]), line.number);
      } catch (const line_error&) {
        // Not a number: the map tool refuses the line.
      }
    }
  }
  return places;
}

}  // namespace corvane::content
