/*
 * Draws and measures text by moving a pen from glyph to glyph, with both walks using the same
 * steps so that they agree on spacing. Glyphs are rendered on demand through load_glyph. For a
 * font that scales with the display, glyph data and the pen are in physical pixels, while the
 * metric methods return logical ones, rounded up.
 */
#include "game/ui/font.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/ui/bitmap_drawing.hpp"
#include "game/ui/lenient_utf8.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/text_fixup.hpp"

namespace corvane::vantrel {

namespace {

constexpr char newline = '\n';

// Glyph keys go through unsigned char: a signed char would index below the
// table for codes from 0x80.
unsigned char key(char code) { return static_cast<unsigned char>(code); }

}  // namespace

int font::scale() const { return scales_with_display() ? display_pixel_scale() : 1; }

const glyph& font::load_glyph(char code) {
  std::optional<cached_glyph>& slot = glyphs[key(code)];
  if (!slot) slot = cached_glyph{};
  // A font that scales with the display renders again at each request unless it has an image and
  // the scale is 1. The returned reference stays valid, but a later load of the same code may
  // replace what it holds.
  const bool render = !slot->rendered || (scales_with_display() && (slot->g.image.empty() || scale() != 1));
  if (render) {
    // Into a fresh glyph, so a rendering that throws leaves the entry as it
    // was.
    glyph fresh;
    render_glyph(code, fresh);
    slot->g = std::move(fresh);
    slot->rendered = true;
  }
  return slot->g;
}

void font::draw_glyph(int x, int y, char code, int colour) {
  const glyph& g = load_glyph(code);
  if (g.image.empty()) return;
  // Unsigned, so the shift brings in no sign bits: 0xffc000ff splits into alpha 255 and multiply
  // 0xffc000.
  const auto rgba = static_cast<std::uint32_t>(colour);
  draw_bitmap(g.image, x + g.x_offset, y + g.y_offset, 0, static_cast<int>(rgba & 0xff), rgba >> 8, 0, 0);
}

void font::draw_char(int x, int y, char code, int colour) {
  // The ascent is added before scaling because it is in logical pixels; draw_glyph takes physical
  // ones.
  y += ascent();
  if (scales_with_display()) {
    const int s = scale();
    x *= s;
    y *= s;
  }
  draw_glyph(x, y, code, colour);
}

// An x_offset of -3 at scale 2 gives (3 + 1) / 2 = 2; an offset of 0 or more gives 0.
int font::left_overhang(char code) { return logical(std::max(0, -load_glyph(code).x_offset), scale()); }

int font::right_extent(char code) {
  const glyph& g = load_glyph(code);
  return logical(std::max(0, g.x_offset + g.image.size().x), scale());
}

int font::advance(char code) { return logical(load_glyph(code).advance, scale()); }

void font::draw_text(int x, int y, const std::string& text, int colour) {
  const int s = scale();
  x *= s;
  int baseline = y * s + ascent() * s;
  int pen_x = x;
  const std::string precomposed = precompose_o_diaeresis(text);
  lenient_utf8_reader reader(precomposed);
  std::optional<char> previous;
  for (std::uint32_t code_point; reader.next(code_point);) {
    if (code_point == static_cast<unsigned char>(newline)) {
      baseline += line_height() * s;
      pen_x = x;
      previous.reset();
      continue;
    }
    // The glyph of the low eight bits.
    const char code = static_cast<char>(code_point & 0xff);
    // The first glyph of a line is pushed right by its overhang, so its ink does not start left of
    // x. Later steps are whole multiples of the scale: an advance of 15 at scale 2 becomes 8, then
    // 16.
    pen_x += (previous ? advance(*previous) : left_overhang(code)) * s;
    previous = code;
    draw_glyph(pen_x, baseline, code, colour);
  }
}

int font::text_width(const std::string& text) {
  if (text.empty()) return 0;
  const int s = scale();
  int width = 0, widest = 0;
  std::optional<char> previous;
  for (const char byte : text) {
    if (byte == newline) {
      // A line ends at the right edge of its last glyph's image, not at that glyph's advance.
      if (previous) width += right_extent(*previous) * s;
      widest = std::max(widest, width);
      width = 0;
      previous.reset();
      continue;
    }
    width += (previous ? advance(*previous) : left_overhang(byte)) * s;
    previous = byte;
  }
  if (previous) width += right_extent(*previous) * s;
  return logical(std::max(widest, width), s);
}

}  // namespace corvane::vantrel
