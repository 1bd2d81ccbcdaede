/*
 * Builds a tile set in one pass over the tile list, cutting a cell out of the sheet only when a
 * frame first asks for it. The 'size' line creates both the set and the cell cutter that adds
 * pictures to it, so 'version' has to come before that line and the tiles after it. Each tile line
 * turns its words into frame values through the cutter and then adds the tile. Cells and tile
 * numbers are remembered across lines, so a shared cell is added once and a repeated tile number
 * is refused.
 */
#include "tools/content/tile_sheet.hpp"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "tools/content/description_text.hpp"

namespace corvane::content {

namespace {

// Keeps references to the sheet and the set, so both must outlive it.
class sheet_cells {
 public:
  sheet_cells(const pixel_array& sheet, tile_set_file& set) : sheet(sheet), set(set) {
    const int w = set.tile_width(), h = set.tile_height();
    // The cell size is tested first because a zero would divide by zero in the remainders. An
    // empty sheet passes with a count of 0, and picture() then refuses a cell before dividing by
    // columns.
    if (w <= 0 || h <= 0 || sheet.width() % w != 0 || sheet.height() % h != 0)
      throw std::invalid_argument("the sheet is not a whole number of " + std::to_string(w) + " x " +
                                  std::to_string(h) + " cells");
    columns = sheet.width() / w;
    count = columns * (sheet.height() / h);
  }

  // The picture number fills the low 13 bits and the suffixes the top three: "5xt", with cell 5
  // held as picture 3, gives 3 | 0x2000 | 0x8000 = 0xA003. A repeated suffix sets its bit again
  // and does not cancel it.
  std::uint16_t frame(const description_line& line, const std::string& word) {
    if (word == "-") return 0;
    std::size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits]))) ++digits;
    const int cell = int_word(line, word.substr(0, digits));
    std::uint16_t bits = 0;
    for (const char suffix : word.substr(digits)) {
      const std::uint16_t bit = suffix == 'x' ? 0x2000 : suffix == 'y' ? 0x4000 : suffix == 't' ? 0x8000 : 0;
      if (bit == 0) throw_line_error(line, "unknown frame suffix in " + word);
      bits |= bit;
    }
    return static_cast<std::uint16_t>(picture(line, cell) | bits);
  }

  std::uint16_t picture(const description_line& line, int cell) {
    if (cell < 0 || cell >= count) throw_line_error(line, "cell " + std::to_string(cell) + " is past the sheet");
    const auto known = pictures.find(cell);
    if (known != pictures.end()) return known->second;
    const int w = set.tile_width(), h = set.tile_height();
    // With 4 columns of 8 x 8 cells, cell 6 starts 16 pixels right of and 8 below the sheet's own
    // origin.
    const int left = sheet.x0() + cell % columns * w, top = sheet.y0() + cell / columns * h;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(sheet(left + x, top + y));
    // A number above 8191 would run into the suffix bits, which begin at 0x2000.
    if (set.picture_count() >= tile_set_file::max_pictures) throw_line_error(line, "more than 8191 pictures");
    const auto number = static_cast<std::uint16_t>(set.add_picture(std::move(pixels)));
    pictures.emplace(cell, number);
    return number;
  }

 private:
  const pixel_array& sheet;
  tile_set_file& set;
  int columns = 0;
  int count = 0;
  std::map<int, std::uint16_t> pictures;
};

void check_number(const description_line& line, int number, std::set<int>& used) {
  if (number < 0 || number > 0xffff) throw_line_error(line, "tile number outside 0..65535");
  if (!used.insert(number).second) throw_line_error(line, "tile " + std::to_string(number) + " given twice");
}

}  // namespace

tile_set_file tile_set_from_sheet(const pixel_array& sheet, const std::string& tile_list) {
  const std::vector<description_line> lines = description_lines(tile_list);
  std::optional<tile_set_file> set;
  // Refers into set, which is therefore filled only once: a second 'size' is refused as an unknown
  // entry.
  std::optional<sheet_cells> cells;
  int version = 1;
  std::set<int> used;
  for (const description_line& line : lines) {
    if (line.words.empty()) continue;
    const std::string& key = line.words[0];
    if (key == "version" && !set) {
      expect_words(line, 2, 2);
      version = int_word(line, line.words[1]);
    } else if (key == "size" && !set) {
      expect_words(line, 3, 3);
      set.emplace(int_word(line, line.words[1]), int_word(line, line.words[2]), version);
      cells.emplace(sheet, *set);
    } else if (!set) {
      throw_line_error(line, "the list must start with 'size WIDTH HEIGHT'");
    } else if (key == "tile") {
      expect_words(line, 2, std::string::npos);
      const int number = int_word(line, line.words[1]);
      check_number(line, number, used);
      std::vector<std::uint16_t> frames;
      std::uint8_t flags = 0;
      for (std::size_t i = 2; i < line.words.size(); ++i) {
        if (line.words[i] == "flags") {
          // In "tile 7 3 4x flags 16" the word 'flags' has index 4 of 6 words, so exactly one word
          // follows it.
          if (i + 2 != line.words.size()) throw_line_error(line, "'flags N' must end the line");
          const int value = int_word(line, line.words[i + 1]);
          if (value < 0 || value > 255) throw_line_error(line, "flags outside 0..255");
          flags = static_cast<std::uint8_t>(value);
          break;
        }
        frames.push_back(cells->frame(line, line.words[i]));
      }
      set->add_tile(number, std::move(frames), flags);
    } else if (key == "tiles") {
      expect_words(line, 4, 4);
      const int first = int_word(line, line.words[1]), last = int_word(line, line.words[2]);
      const int cell = int_word(line, line.words[3]);
      if (last < first) throw_line_error(line, "the last tile is below the first");
      for (int number = first; number <= last; ++number) {
        // "tiles 10 12 5" puts cells 5, 6 and 7 in tiles 10, 11 and 12. The check also stops an
        // oversized range at its first number past 65535.
        check_number(line, number, used);
        set->add_tile(number, {cells->picture(line, cell + (number - first))});
      }
    } else {
      throw_line_error(line, "unknown tile list entry '" + key + "'");
    }
  }
  // A list of nothing but 'version' lines ends here too.
  if (!set) throw std::invalid_argument("empty tile list");
  return std::move(*set);
}

}  // namespace corvane::content
