// Opens the game window with the display's driver choice, draws a test
// scene and writes the driver's screenshot of it as a PNG, so a person can
// see what the drivers draw.
//
//   display_demo <screenshot.png> [driver]
//
// Exits with 77 when there is no display to open a window on.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include <SDL.h>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/display.hpp"
#include "util/exception.hpp"
#include "util/image/png.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace {

using namespace corvane::quorvellis;

constexpr int no_display_status = 77;

render_options with(blend_mode mode, std::uint8_t alpha = 255) {
  render_options o;
  o.blend_mode = mode;
  o.alpha = alpha;
  return o;
}

// Red to green across, blue down, fading to transparent on the right.
bitmap gradient_sprite() {
  bitmap b(128, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) {
      const unsigned t = x * 255 / 127;
      const unsigned opacity = 255 - t;
      const unsigned r = (255 - t) * opacity / 255, g = t * opacity / 255, bl = y * 255 / 95 * opacity / 255;
      b.row(y)[x] = t << 24 | r << 16 | g << 8 | bl;
    }
  return b;
}

bitmap checkerboard() {
  bitmap b(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) b.row(y)[x] = ((x / 8 + y / 8) % 2) ? 0x00f0f0f0 : 0x00303030;
  return b;
}

void draw_scene(display& screen) {
  screen.clear(clear_color_plane | clear_light_plane);
  screen.fill_rect(0x00182028, boost::optional<rect<int>>(), render_options());

  // Colour bars: white, yellow, cyan, green, magenta, red, blue, black.
  const color bars[] = {0x00ffffff, 0x00ffff00, 0x0000ffff, 0x0000ff00,
                        0x00ff00ff, 0x00ff0000, 0x000000ff, 0x00000000};
  for (int i = 0; i < 8; ++i) screen.fill_rect(bars[i], rect<int>{i * 80, 0, i * 80 + 80, 60}, render_options());

  const bitmap sprite = gradient_sprite();
  const bitmap board = checkerboard();
  screen.draw_bitmap(board, rect<int>{40, 90, 104, 154}, rect<int>{0, 0, 64, 64}, render_options());
  screen.draw_bitmap(sprite, rect<int>{60, 110, 188, 206}, rect<int>{0, 0, 128, 96}, render_options());

  // Overlapping translucent and additive fills.
  screen.fill_rect(0x00ff0000, rect<int>{240, 90, 360, 190}, with(blend_mode::blend, 160));
  screen.fill_rect(0x0000ff00, rect<int>{290, 130, 410, 230}, with(blend_mode::blend, 160));
  screen.fill_rect(0x000000ff, rect<int>{330, 100, 450, 200}, with(blend_mode::add));

  // A pool of light: the board is drawn dark where unlit and bright where lit.
  screen.fill_rect(0x00c0a060, rect<int>{500, 100, 600, 200}, with(blend_mode::light_add));
  render_options lit;
  lit.set_transform(0, color_transform(0x00303030, 0, 0));
  for (int x = 470; x < 630; x += 64)
    screen.draw_bitmap(board, rect<int>{x, 120, x + 64, 184}, rect<int>{0, 0, 64, 64}, lit);

  // An untextured diamond and a textured quad.
  const quad_vertices diamond{{{120 << 16, 240 << 16, 0, 0}, {180 << 16, 290 << 16, 0, 0},
                               {120 << 16, 340 << 16, 0, 0}, {60 << 16, 290 << 16, 0, 0}}};
  screen.draw_quad(diamond, nullptr, with(blend_mode::blend, 200));
  const quad_vertices textured{{{240 << 16, 250 << 16, 0, 0}, {368 << 16, 250 << 16, 128 << 16, 0},
                                {368 << 16, 346 << 16, 128 << 16, 96 << 16}, {240 << 16, 346 << 16, 0, 96 << 16}}};
  screen.draw_quad(textured, &sprite, render_options());

  // A frame, and the upper picture reflected in the bottom rows.
  screen.fill_rect(0x00ffffff, rect<int>{0, 360, 640, 362}, render_options());
  screen.render_reflection({0, 362, 640, 480}, 362);
}

bool write_png(const bitmap& shot, const std::string& path) {
  const vector2<int> size = shot.size();
  corvane::pixel_array pixels(0, 0, size.x, size.y);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) pixels(x, y) = shot.pixel(x, y);
  std::ofstream out(path, std::ios::binary);
  out << corvane::encode_png(pixels, corvane::image_properties());
  return static_cast<bool>(out.flush());
}

int run(const std::string& screenshot_path, const std::string& driver) {
  const char* video_driver = std::getenv("SDL_VIDEODRIVER");
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  if (!video_driver && !(x_display && *x_display) && !(wayland_display && *wayland_display)) {
    std::puts("No display to open a window on.");
    return no_display_status;
  }
  corvane::sdl_system video(SDL_INIT_VIDEO);

  display_settings settings(640, 480);
  settings.driver = driver;
  settings.title = "Display demo";
  display screen;
  screen.open(settings);
  std::printf("Opened the \"%s\" driver.\n", screen.settings().driver.c_str());

  // A few frames, so the window manager has shown the window.
  for (int frame = 0; frame < 3; ++frame) {
    SDL_PumpEvents();
    draw_scene(screen);
    if (frame < 2) screen.present();
  }
  const bitmap shot = screen.screenshot();
  screen.present();
  if (shot.empty()) {
    std::puts("The driver gave no screenshot.");
    return EXIT_FAILURE;
  }
  if (!write_png(shot, screenshot_path)) {
    std::printf("Cannot write %s.\n", screenshot_path.c_str());
    return EXIT_FAILURE;
  }
  std::printf("Wrote %s.\n", screenshot_path.c_str());
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::puts("usage: display_demo <screenshot.png> [driver]");
    return EXIT_FAILURE;
  }
  try {
    return run(argv[1], argc == 3 ? argv[2] : "opengl2");
  } catch (...) {
    corvane::report_current_exception();
    return EXIT_FAILURE;
  }
}
