/*
 * Tests the software driver directly, without the display class around it, by reading the pixels
 * of the window's surface. The fixture starts SDL and opens a 640 x 480 window; tests draw through
 * the driver and look at the surface, often before any present, because drawing goes straight into
 * it. After a change of the window's size, update_viewport has to run before the driver works with
 * the new surface.
 */
#include "quorvellis/sw_driver.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvellis/display_impl.hpp"
#include "quorvellis/exception.hpp"
#include "support/log_capture.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane::quorvellis {
namespace {

display_settings window_settings(int width, int height) {
  display_settings s(width, height);
  // Set by hand because the driver is created directly here, without display::open to work out the
  // window's size.
  s.window_size = {width, height};
  s.driver = "software";
  s.title = "Software test";
  return s;
}

// The members depend on their order: video is declared first, so SDL is up before the driver makes
// its window and stays up until the driver is destroyed.
class SwDriver : public ::testing::Test {
 protected:
  SwDriver() : video(SDL_INIT_VIDEO), driver(create_sw_display_impl(window_settings(640, 480))) {}

  SDL_Surface* window_surface() { return SDL_GetWindowSurface(driver->window); }
  // Reads the raw 32-bit value, top byte included, which is why many checks mask it. The pitch is
  // in bytes, hence the division by 4. The coordinates are not checked and must lie on the
  // surface.
  std::uint32_t pixel(int x, int y) {
    SDL_Surface* s = window_surface();
    return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
  }
  void fill(const rect<float>& area, color c, blend_mode mode = blend_mode::blend) {
    render_options o;
    o.blend_mode = mode;
    driver->fill(area, c, o);
  }

  sdl_system video;
  std::unique_ptr<display_impl> driver;
};

// The right and bottom edges are exclusive: columns 10 to 29 and rows 20 to 39 are painted, column
// 30 is not.
TEST_F(SwDriver, DrawsStraightIntoTheWindowSurface) {
  ASSERT_NE(driver->window, nullptr);
  fill({10, 20, 30, 40}, 0x00ff8000);
  EXPECT_EQ(pixel(10, 20) & 0xffffff, 0xff8000u);
  EXPECT_EQ(pixel(29, 39) & 0xffffff, 0xff8000u);
  EXPECT_EQ(pixel(30, 39) & 0xffffff, 0u);
  EXPECT_EQ(pixel(9, 20) & 0xffffff, 0u);
}

TEST_F(SwDriver, PresentKeepsTheFrameOnlyWithoutMargins) {
  fill({0, 0, 640, 480}, 0x00123456);
  driver->present();
  EXPECT_EQ(pixel(100, 100) & 0xffffff, 0x123456u);

  // One margin other than zero is enough for present to wipe the frame, even at pixels far from
  // that margin.
  driver->settings.margins = {0, 0, 1, 0};
  driver->present();
  EXPECT_EQ(pixel(100, 100), 0u);
}

TEST_F(SwDriver, ClearResetsOnlyTheFlaggedPlanes) {
  // Light decides between the unlit (black) and the lit (unchanged) colour.
  render_options lit_only;
  lit_only.set_transform(0, color_transform(0, 0, 0));
  const auto lit_fill = [&] { driver->fill({0, 0, 4, 4}, 0x00ffffff, lit_only); };

  // Raises the light everywhere without painting, so the next fill sets the colour alone. Once the
  // light is cleared, the white test fill comes out black; in the second half the light is kept,
  // and it stays white.
  fill({0, 0, 640, 480}, 0x00ffffff, blend_mode::light_add);
  fill({0, 0, 640, 480}, 0x00204060);
  driver->clear(clear_light_plane);
  EXPECT_EQ(pixel(0, 0) & 0xffffff, 0x204060u);
  lit_fill();
  EXPECT_EQ(pixel(0, 0) & 0xffffff, 0u);

  fill({0, 0, 640, 480}, 0x00ffffff, blend_mode::light_add);
  driver->clear(clear_color_plane | clear_stencil);
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(639, 479), 0u);
  lit_fill();
  EXPECT_EQ(pixel(0, 0) & 0xffffff, 0xffffffu);
}

TEST_F(SwDriver, ASurfaceOfTheWrongSizeStopsDrawingUntilItFits) {
  corvane::testing::log_capture log;
  SDL_SetWindowSize(driver->window, 800, 600);
  driver->update_viewport();
  EXPECT_EQ(log.texts(log_debug), (std::vector<std::string>{"Getting new window surface.",
                                                             "Window surface has incorrect dimensions:",
                                                             "  Expected (640, 480), got (800, 600)."}));
  // Nothing is drawn, and nothing reaches past the 640 x 480 layout.
  SDL_FillRect(window_surface(), nullptr, 0);
  fill({0, 0, 800, 600}, 0x00ffffff);
  driver->draw_quad({{{0, 0, 0, 0}, {800 << 16, 0, 0, 0}, {800 << 16, 600 << 16, 0, 0}, {0, 600 << 16, 0, 0}}},
                    nullptr, render_options());
  driver->render_reflection({0, 0, 800, 600}, 300);
  driver->clear(clear_color_plane | clear_light_plane);
  driver->present();
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_TRUE(driver->screenshot().empty());

  SDL_SetWindowSize(driver->window, 640, 480);
  driver->update_viewport();
  fill({0, 0, 640, 480}, 0x00ffffff);
  EXPECT_EQ(pixel(639, 479) & 0xffffff, 0xffffffu);
}

TEST_F(SwDriver, DrawsReachingOutsideTheWindowStayInside) {
  fill({-100, -100, 10000, 10000}, 0x00ff0000);
  EXPECT_EQ(pixel(0, 0) & 0xffffff, 0xff0000u);
  EXPECT_EQ(pixel(639, 479) & 0xffffff, 0xff0000u);
  // In 16.16 these corners are -256 and 1024, so the quad covers the whole window and reaches past
  // all four sides.
  driver->draw_quad({{{-(1 << 24), -(1 << 24), 0, 0}, {1 << 26, -(1 << 24), 0, 0}, {1 << 26, 1 << 26, 0, 0},
                      {-(1 << 24), 1 << 26, 0, 0}}},
                    nullptr, render_options());
  EXPECT_EQ(pixel(639, 0) & 0xffffff, 0xffffffu);
  // No pixel is checked: the call only has to return, with an area beyond all four sides and the
  // mirror row below the window.
  driver->render_reflection({-50, -50, 700, 700}, 1000);
}

TEST_F(SwDriver, ScreenshotIsOpaque) {
  SDL_FillRect(window_surface(), nullptr, 0xff00ff00);
  static_cast<std::uint32_t*>(window_surface()->pixels)[0] = 0x7f112233;
  const bitmap shot = driver->screenshot();
  ASSERT_EQ(shot.size(), (vector2<int>{640, 480}));
  // The top byte 0x7f is gone: in a bitmap a top byte of 0 means opaque, so the surface's own
  // value must not be copied.
  EXPECT_EQ(shot.pixel(0, 0), 0x00112233u);
  EXPECT_EQ(shot.pixel(639, 479), 0x0000ff00u);
  EXPECT_TRUE(shot.is_opaque());
}

TEST_F(SwDriver, ReflectionAdvancesItsRipplePerCall) {
  // Rows 0 to 3 hold 0x10, 0x20, 0x30, 0x40 in blue; row 4 onward is
  // reflected about row 4, so on three rows of every four it mirrors rows
  // 3..0, and the shifted row moves down by one with every call.
  std::vector<std::vector<std::uint32_t>> reflected_blue;
  for (int call = 0; call < 4; ++call) {
    // Every call starts from the same picture, so a different result can come only from what the
    // driver remembers between calls.
    driver->clear(clear_color_plane);
    for (int y = 0; y < 4; ++y) fill({0, float(y), 640, float(y + 1)}, 0x10 * (y + 1));
    driver->render_reflection({0, 4, 1, 8}, 4);
    std::vector<std::uint32_t> row;
    for (int y = 4; y < 8; ++y) row.push_back(pixel(0, y) & 0xff);
    reflected_blue.push_back(row);
  }
  for (int call = 1; call < 4; ++call) EXPECT_NE(reflected_blue[call], reflected_blue[call - 1]);
}

TEST(SwDriverWindow, NoWindowIsAGraphicsFailureFromTheConstructor) {
  sdl_system video(SDL_INIT_VIDEO);
  try {
    // Far larger than a window can be, so creation has to fail inside the constructor.
    std::unique_ptr<display_impl> driver(create_sw_display_impl(window_settings(100000, 100000)));
    FAIL() << "a window of 100000 x 100000 was made";
  } catch (const exception& e) {
    // Yields null if the exception carries no function name, so that is ruled out before the
    // pointer is followed. The name shows that the constructor itself threw.
    const char* const* function = boost::get_error_info<boost::throw_function>(e);
    ASSERT_NE(function, nullptr);
    EXPECT_STREQ(*function,
                 "corvane::quorvellis::{anonymous}::sw_display_impl::sw_display_impl(const "
                 "corvane::quorvellis::display_settings&)");
  }
}

}  // namespace
}  // namespace corvane::quorvellis
