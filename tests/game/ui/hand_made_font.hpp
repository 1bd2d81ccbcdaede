// A font of hand-made glyphs for the text drawing tests: solid white
// rectangles placed and spaced as each code's shape says, counting its
// renderings, and failing one on request.
#pragma once

#include <array>
#include <map>
#include <stdexcept>

#include "game/ui/font.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::vantrel::testing {

struct glyph_shape {
  int x_offset, y_offset, advance, width, height;
};

class hand_made_font : public font {
 public:
  explicit hand_made_font(bool scales = false) : scales(scales) {}

  int ascent() const override { return 6; }
  int descent() const override { return 2; }
  int line_height() const override { return 10; }
  bool scales_with_display() const override { return scales; }

  // Every code not listed is blank with advance 4.
  static glyph_shape shape(unsigned char code) {
    static const std::map<unsigned char, glyph_shape> shapes{
        {'a', {-2, -3, 5, 4, 3}},   {'b', {1, -4, 6, 3, 4}},   {'c', {0, -2, 3, 2, 2}},
        {'d', {0, -5, 7, 5, 5}},    {'e', {1, -1, 8, 6, 1}},   {'f', {-3, -2, 5, 6, 2}},
        {0x41, {0, -3, 4, 3, 3}},   {0xc3, {0, -1, 5, 4, 1}},  {0xf6, {0, -4, 5, 1, 4}},
    };
    const auto found = shapes.find(code);
    return found == shapes.end() ? glyph_shape{0, 0, 4, 0, 0} : found->second;
  }

  int renders(char code) const { return render_count[static_cast<unsigned char>(code)]; }
  // The next rendering throws.
  bool fail_next = false;

 protected:
  void render_glyph(char code, glyph& out) override {
    const unsigned char key = static_cast<unsigned char>(code);
    ++render_count[key];
    if (fail_next) {
      fail_next = false;
      throw std::runtime_error("Unable to load glyph");
    }
    const glyph_shape s = shape(key);
    out.x_offset = s.x_offset;
    out.y_offset = s.y_offset;
    out.advance = s.advance;
    if (s.width == 0) return;
    pixel_array white(0, 0, s.width, s.height);
    for (unsigned int& p : white.cells()) p = 0x00ffffff;
    out.image = quorvellis::bitmap(white);
  }

 private:
  bool scales;
  std::array<int, 256> render_count{};
};

}  // namespace corvane::vantrel::testing
