#include "game/ui/bitmap_font.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "game/ui/resource_archive.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::vantrel {

namespace {

constexpr unsigned int white = 0x00ffffff;
constexpr unsigned int light_grey = 0x00c0c0c0;
constexpr unsigned int dark_grey = 0x00808080;
constexpr unsigned int black = 0x00000000;
constexpr unsigned int transparent = 0xff000000;

// 256 glyphs of 8 rows; bit b of a row is the pixel in column b.
using glyph_table = std::array<unsigned char, 2048>;

// By font name, for the whole run.
const glyph_table& table_of(const std::string& name) {
  static std::map<std::string, glyph_table> tables;
  if (const auto found = tables.find(name); found != tables.end()) return found->second;
  // Read before the entry is made, so a missing file caches nothing.
  const std::string file = resource_archive.read("fonts/" + name + ".fnt");
  glyph_table& table = tables[name];
  std::copy_n(file.begin(), std::min(file.size(), table.size()), table.begin());
  return table;
}

// The glyph's 8 x 8 ink; false outside the cell.
class glyph_bits {
 public:
  glyph_bits(const glyph_table& table, char code) : rows(table.data() + 8 * static_cast<unsigned char>(code)) {}
  bool operator()(int x, int y) const { return x >= 0 && x < 8 && y >= 0 && y < 8 && ((rows[y] >> x) & 1); }

 private:
  const unsigned char* rows;
};

class bitmap_font : public font {
 public:
  explicit bitmap_font(const glyph_table& table) : table(table) {}
  // The baseline is the top of the line.
  int ascent() const override { return 0; }

 protected:
  glyph_bits bits(char code) const { return glyph_bits(table, code); }

 private:
  glyph_table table;
};

class small_font : public bitmap_font {
 public:
  using bitmap_font::bitmap_font;
  int descent() const override { return 8; }
  int line_height() const override { return 8; }

 protected:
  void render_glyph(char code, glyph& out) override {
    const glyph_bits b = bits(code);
    pixel_array pixels(0, 0, 8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        pixels(x, y) = b(x, y) ? white : b(x - 1, y - 1) ? black : transparent;
    out = {0, 0, 8, quorvellis::bitmap(pixels)};
  }
};

class large_font : public bitmap_font {
 public:
  using bitmap_font::bitmap_font;
  int descent() const override { return 16; }
  int line_height() const override { return 16; }

 protected:
  void render_glyph(char code, glyph& out) override {
    const glyph_bits b = bits(code);
    // The doubled grid; false outside 0..15, as b is outside 0..7.
    const auto doubled = [&](int x, int y) { return x >= 0 && y >= 0 && b(x / 2, y / 2); };
    // Filled: inked, or a corner with two inked 4-neighbours, which smooths
    // diagonal steps.
    const auto filled = [&](int x, int y) {
      if (x < 0 || x >= 16 || y < 0 || y >= 16) return false;
      if (doubled(x, y)) return true;
      return doubled(x + 1, y) + doubled(x, y + 1) + doubled(x - 1, y) + doubled(x, y - 1) >= 2;
    };
    pixel_array pixels(0, 0, 16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (filled(x, y)) {
          // Bright along the top and left edges, dark along the bottom and
          // right ones.
          const int shade = filled(x + 1, y) - filled(x - 1, y) + filled(x, y + 1) - filled(x, y - 1);
          pixels(x, y) = shade > 0 ? white : shade == 0 ? light_grey : dark_grey;
        } else {
          pixels(x, y) = filled(x - 2, y - 2) ? black : transparent;
        }
      }
    out = {0, 0, 16, quorvellis::bitmap(pixels)};
  }
};

}  // namespace

std::unique_ptr<font> load_bitmap_font(const std::string& name, int size) {
  const glyph_table& table = table_of(name);
  if (size == 16) return std::make_unique<large_font>(table);
  if (size == 8) return std::make_unique<small_font>(table);
  throw std::runtime_error("Illegal size for 8x8 font: " + std::to_string(size));
}

}  // namespace corvane::vantrel
