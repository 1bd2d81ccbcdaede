#include "quorvellis/box_drawing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvellis/bitmap.hpp"

namespace corvane::quorvellis {
namespace {

// The target's rows, '.' for an untouched pixel, 'o' for one blended once
// with half-opaque white over black, '?' for anything else.
std::vector<std::string> picture(const bitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.size().y; ++y) {
    std::string row;
    for (int x = 0; x < b.size().x; ++x) {
      const color p = b.pixel(x, y);
      row += p == 0 ? '.' : p == 0x00808080 ? 'o' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// White at alpha 128 over opaque black gives 0x00808080 once, and a second
// coat would show as another value.
std::vector<std::string> drawn(int width, int height, void (*draw)(const render_context&)) {
  bitmap target(width, height);
  target.fill_rect(0x00000000, boost::optional<rect<int>>());
  render_context context(target);
  context.multiply_alpha(128);
  // The context's own blend mode plays no part: these always blend.
  context.options.blend_mode = blend_mode::add;
  draw(context);
  return picture(target);
}

TEST(BoxDrawing, OutlinesDrawEveryBorderPixelOnce) {
  const struct {
    const char* name;
    int width, height;
    void (*draw)(const render_context&);
    std::vector<std::string> expected;
  } cases[] = {
      {"3 x 3 box", 5, 5, [](const render_context& c) { draw_box(c, 1, 1, 4, 4, 0x00ffffff); },
       {".....", ".ooo.", ".o.o.", ".ooo.", "....."}},
      {"5 x 4 box", 6, 5, [](const render_context& c) { draw_box(c, 0, 0, 5, 4, 0x00ffffff); },
       {"ooooo.", "o...o.", "o...o.", "ooooo.", "......"}},
      {"narrow box filled", 4, 4, [](const render_context& c) { draw_box(c, 1, 0, 3, 4, 0x00ffffff); },
       {".oo.", ".oo.", ".oo.", ".oo."}},
      {"box beyond the target", 3, 3, [](const render_context& c) { draw_box(c, -1, -1, 2, 2, 0x00ffffff); },
       {".o.", "oo.", "..."}},
      {"fill_box", 4, 3, [](const render_context& c) { fill_box(c, {1, 1, 3, 3}, 0x00ffffff); },
       {"....", ".oo.", ".oo."}},
      {"lines", 4, 4,
       [](const render_context& c) {
         draw_hline(c, 0, 0, 3, 0x00ffffff);
         draw_vline(c, 3, 1, 3, 0x00ffffff);
       },
       {"ooo.", "...o", "...o", "...o"}},
  };
  for (const auto& c : cases) EXPECT_EQ(drawn(c.width, c.height, c.draw), c.expected) << c.name;
}

TEST(BoxDrawing, TheContextsClipStillApplies) {
  bitmap target(4, 4);
  target.fill_rect(0x00000000, boost::optional<rect<int>>());
  render_context context(target);
  context.clip(0, 0, 2, 4);
  draw_hline(context, 0, 1, 4, 0x00ffffff);
  EXPECT_EQ(picture(target)[1], "??..");
  EXPECT_EQ(target.pixel(1, 1), 0x00ffffffu);
}

}  // namespace
}  // namespace corvane::quorvellis
