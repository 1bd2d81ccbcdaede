// The fonts' character sets as a player sees them, written as a PNG into the
// build tree.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/font_cache.hpp"
#include "game/ui/rect_drawing.hpp"
#include "screen_bitmap.hpp"
#include "support/screenshot_png.hpp"
#include "support/ui_fixtures.hpp"
#include "util/utf.hpp"

namespace corvane::vantrel {
namespace {

using FontScreenshot = testing::ScreenBitmapTest;

// Codes first to last as UTF-8 (U+0020 to U+00FF select themselves).
std::string codes(int first, int last) {
  std::u32string points;
  for (int c = first; c <= last; ++c) points.push_back(static_cast<char32_t>(c));
  return utf32_to_utf8(points);
}

TEST_F(FontScreenshot, CodesFrom20ToFF) {
  testing::mount_ui_fixtures();
  fill_rect(0, 0, 640, 480, 0x00203050);
  struct sample {
    std::string name;
    int size, per_line, top;
  };
  int drawn_lines = 0;
  for (const sample& s : {sample{"VeraSeBd.ttf", 16, 32, 4}, sample{"default", 8, 32, 150},
                          sample{"default", 16, 32, 214}}) {
    const auto f = get_font(s.name, s.size);
    for (int first = 0x20, y = s.top; first <= 0xff; first += s.per_line, y += f->line_height()) {
      const std::string line = codes(first, first + s.per_line - 1);
      f->draw_text(8, y, line, static_cast<int>(0xffffffffu));
      EXPECT_GT(f->text_width(line), 0);
      ++drawn_lines;
    }
  }
  corvane::testing::write_screenshot_png(screen, "ui-fonts.png");
  EXPECT_EQ(drawn_lines, 3 * 7);
  // Some of every sample's strokes are white or grey, not background.
  int lit = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) lit += (screen.pixel(x, y) & 0x00ffffff) >= 0x00808080;
  EXPECT_GT(lit, 1000);
}

}  // namespace
}  // namespace corvane::vantrel
