/*
 * Draws single rectangles on a screen bitmap and compares the set of touched pixels with the
 * expected one, so a missing pixel fails a case as much as a stray one. Each case carries a name,
 * a drawing callback and its pixel set; one parameterized test runs the callback and then checks
 * the colours as well. The fixed-point calls take 1/256 pixels, 2560 being 10. A separate test
 * draws while the screen context still has the null target.
 */
#include "game/ui/rect_drawing.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quorvellis/null_render_target.hpp"
#include "screen_bitmap.hpp"

namespace corvane::vantrel {
namespace {

using testing::pixel_set;

constexpr quorvellis::color teal = 0x00208080;

// Half open: x1 and y1 are not included, so area(10, 0, 12, 1) is the two pixels (10, 0) and (11,
// 0), and equal bounds give an empty set.
pixel_set area(int x0, int y0, int x1, int y1) {
  pixel_set pixels;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) pixels.insert({x, y});
  return pixels;
}

// The 10 border pixels of the 4 x 3 rectangle at (10, 10).
pixel_set border_4x3() {
  pixel_set pixels = area(10, 10, 14, 13);
  pixels.erase({11, 11});
  pixels.erase({12, 11});
  return pixels;
}

struct rect_case {
  // Ends up in the GoogleTest name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::function<void()> draw;
  pixel_set expected;
};

class RectDrawing : public testing::ScreenBitmapTest, public ::testing::WithParamInterface<rect_case> {};

TEST_P(RectDrawing, SetsExactlyTheExpectedPixels) {
  GetParam().draw();
  EXPECT_EQ(drawn(), GetParam().expected);
  for (const auto& [x, y] : GetParam().expected) EXPECT_EQ(screen.pixel(x, y), teal) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, RectDrawing,
    ::testing::Values(
        rect_case{"FillWithoutWidth", [] { fill_rect(10, 10, 0, 5, teal); }, {}},
        rect_case{"FillWithNegativeHeight", [] { fill_rect(10, 10, 5, -1, teal); }, {}},
        rect_case{"Fill", [] { fill_rect(10, 10, 3, 2, teal); }, area(10, 10, 13, 12)},
        rect_case{"FillCutAtTheScreenEdge", [] { fill_rect(-2, 478, 4, 5, teal); }, area(0, 478, 2, 480)},
        rect_case{"Outline", [] { draw_rect(10, 10, 4, 3, teal); }, border_4x3()},
        rect_case{"OutlineOfOnePixel", [] { draw_rect(10, 10, 1, 1, teal); }, area(10, 10, 11, 11)},
        rect_case{"OutlineFixed", [] { draw_rect_fixed(2560, 2560, 1024, 768, teal); }, border_4x3()},
        // 10.5 to 12: the edges round down to whole pixels.
        rect_case{"FillFixedRoundsDown", [] { fill_rect_fixed(2688, 0, 384, 256, teal); }, area(10, 0, 12, 1)},
        // A width of one 1/256 pixel passes the emptiness test but covers
        // no whole pixel.
        rect_case{"FillFixedNarrowerThanAPixel", [] { fill_rect_fixed(2560, 0, 1, 256, teal); }, {}},
        // From -1/256 to 0: the left edge rounds down to -1, not toward 0.
        rect_case{"FillFixedRoundsNegativeEdgesDown",
                  [] {
                    // Pixel -1 would lie off the screen; the shift by 100 brings it to x = 99,
                    // where it can be seen.
                    screen_context.translate(100, 0);
                    fill_rect_fixed(-1, 0, 1, 256, teal);
                  },
                  area(99, 0, 100, 1)}),
    [](const auto& info) { return info.param.name; });

TEST(RectDrawingUnbound, DrawsNothingBeforeTheDisplayIsSetUp) {
  // With a display still bound, the four calls below would prove nothing about the unbound state.
  ASSERT_EQ(&screen_context.target(), &quorvellis::null_render_target::instance());
  fill_rect(0, 0, 640, 480, teal);
  draw_rect(0, 0, 640, 480, teal);
  fill_rect_fixed(0, 0, 256, 256, teal);
  draw_rect_fixed(0, 0, 256, 256, teal);
}

}  // namespace
}  // namespace corvane::vantrel
