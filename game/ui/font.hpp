// The fonts every text on screen is drawn with: a source of per-character
// glyphs with a glyph cache and line metrics, and the text drawing and
// measuring built on it. Character codes are 8-bit. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "quorvellis/bitmap.hpp"

namespace corvane::vantrel {

struct glyph {
  // From the pen to the image's left column; may be negative.
  int x_offset = 0;
  // From the baseline to the image's top row; negative above the baseline.
  int y_offset = 0;
  // The pen's step to the next character.
  int advance = 0;
  // White or grey strokes over black shadows; 0 x 0 when there is nothing
  // to draw.
  quorvellis::bitmap image;
};

// Text colours are 0xRRGGBBAA in an int: alpha in the low byte.
class font {
 public:
  font() = default;
  font(const font&) = delete;
  font& operator=(const font&) = delete;
  virtual ~font() = default;

  // From the top of a line to its baseline, from the baseline to the bottom
  // of the line, and from the top of one line to the top of the next.
  virtual int ascent() const = 0;
  virtual int descent() const = 0;
  virtual int line_height() const = 0;
  // When true, positions and metrics are in physical pixels of the
  // display's pixel scale.
  virtual bool scales_with_display() const { return false; }

  // UTF-8 text with (x, y) the top-left corner of its first line, on the
  // game screen. A byte that starts no valid UTF-8 sequence is drawn as the
  // glyph of that byte; a code point above U+00FF as the glyph of its low
  // eight bits.
  void draw_text(int x, int y, const std::string& text, int colour);
  // The widest line, measuring one glyph per byte.
  int text_width(const std::string& text);

  // The cached glyph, rendered on first use. A rendering that throws leaves
  // the glyph unrendered, so the next request tries again.
  const glyph& load_glyph(char code);
  // With the pen at (x, y) on the baseline.
  void draw_glyph(int x, int y, char code, int colour);
  // With (x, y) the pen at the top of the line.
  void draw_char(int x, int y, char code, int colour);
  int left_overhang(char code);
  int right_extent(char code);
  int advance(char code);

 protected:
  // Fills every field of `out`.
  virtual void render_glyph(char code, glyph& out) = 0;

 private:
  struct cached_glyph {
    glyph g;
    // Set by a rendering that succeeded, so blank glyphs (empty images) are
    // not rendered again; display-scaled fonts re-render them anyway.
    bool rendered = false;
  };

  // 1, or the display's pixel scale for a font that scales with it.
  int scale() const;
  // A metric in logical pixels: v / s taken upwards.
  int logical(int v, int s) const { return (v + s - 1) / s; }

  // Indexed by the code as an unsigned char; an entry, once made, keeps its
  // address for the font's life.
  std::array<std::optional<cached_glyph>, 256> glyphs;
};

}  // namespace corvane::vantrel
