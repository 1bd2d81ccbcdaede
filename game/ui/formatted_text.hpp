// Multi-line interface text: laid out once for a font and a maximum width,
// with colour markup, hard line breaks and word wrap, then measured and
// drawn any number of times, optionally only up to a number of characters
// (the typewriter reveal of story boxes).
//
// Markup: "{" followed by six hexadecimal digits and one separator byte
// starts a run in that 0xRRGGBB colour; "}" goes back to the colour given
// to draw.
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "game/ui/font.hpp"

namespace corvane::vantrel {

class formatted_text {
 public:
  // The run colour that stands for the colour given to draw.
  static constexpr int draw_colour = -1;

  struct run {
    // UTF-8 bytes.
    std::string text;
    // 0xRRGGBB, or draw_colour.
    int colour;
  };
  // Consecutive bytes of one colour share a run; no runs is an empty line.
  using line = std::vector<run>;

  // No font, no lines, both numbers 0.
  formatted_text() = default;
  // Metrics are taken per byte, as the fonts' 8-bit codes. A character
  // wider than max_width stays alone on its line.
  formatted_text(const std::string& text, int max_width, const boost::shared_ptr<font>& font);

  // The widest line; 0 without lines.
  int width() const { return width_; }
  // 0 without lines; else ascent + descent + (lines - 1) x line height + 3.
  int height() const;
  // Top-left corner at (x, y), colour 0xRRGGBBAA; a run of its own colour
  // keeps the given alpha. At most max_characters code points are drawn;
  // a negative value means all. Bytes that are no valid UTF-8 are drawn as
  // the glyph of their value.
  void draw(int x, int y, int colour, int max_characters) const;

  const std::vector<line>& lines() const { return lines_; }
  // Bytes in all runs (characters only for ASCII).
  int character_count() const { return character_count_; }
  const boost::shared_ptr<font>& text_font() const { return font_; }

 private:
  boost::shared_ptr<font> font_;
  std::vector<line> lines_;
  int width_ = 0;
  int character_count_ = 0;
};

// Every double-quoted passage, quote marks included, wrapped in the markup
// of colour 0xRRGGBB (written as six lower-case hexadecimal digits: a
// colour above 0xffffff gives more and breaks the markup).
std::string colour_quotes(const std::string& text, int colour);

}  // namespace corvane::vantrel
