// The OpenGL driver's shortcuts (the plain texture program, nearest sampling
// of quads that are not minified, no blending over opaque texels, an alpha
// test instead of blending over keyed ones) must draw exactly the pixels of
// its general path. Seeded random scenes are drawn once by a driver made
// with "CORVANE_OPENGL_GENERAL_PATH" set and once by one without, and
// compared pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "opengl_fixture.hpp"
#include "picture_comparison.hpp"
#include "quorvellis/native_bitmap.hpp"
#include "quorvellis/quad_from_rects.hpp"

namespace corvane::quorvellis {
namespace {

using testing::opened_driver;
using testing::running_in_ci;
using testing::to_pixels;
using testing::window_settings;
using testing::write_png;

// Quadrants: opaque, opaque, keyed holes, translucent (premultiplied).
bitmap atlas(std::uint32_t seed, int side) {
  bitmap b(side, side);
  std::mt19937 rng(seed);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const std::uint32_t rgb = rng() & 0x00ffffff;
      const int quadrant = 2 * (2 * y / side) + 2 * x / side;
      color c = rgb;
      if (quadrant == 2 && rng() % 3 == 0) c = transparent_color;
      if (quadrant == 3) {
        const std::uint32_t opacity = rng() % 256;
        const auto scaled = [&](int shift) { return (((rgb >> shift) & 0xff) * opacity / 255) << shift; };
        c = ((255 - opacity) << 24) | scaled(16) | scaled(8) | scaled(0);
      }
      *b.pixel_ptr(x, y) = c;
    }
  return b;
}

// A colour-keyed sprite: every texel opaque or fully transparent.
bitmap keyed_sprite(std::uint32_t seed, int side) {
  bitmap b(side, side);
  std::mt19937 rng(seed);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) *b.pixel_ptr(x, y) = rng() % 3 == 0 ? rng() & 0x00ffffff : transparent_color;
  return b;
}

struct scene_pictures {
  // A padded texture (20 x 13 in 32 x 16) and three square ones.
  std::vector<bitmap> bitmaps{atlas(1, 64), atlas(2, 32), bitmap(20, 13), keyed_sprite(3, 32)};
  scene_pictures() {
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 20; ++x) *bitmaps[2].pixel_ptr(x, y) = 0x00010203u * static_cast<color>(x + 7 * y);
  }
};

render_options random_options(std::mt19937& rng) {
  render_options o;
  const blend_mode modes[] = {blend_mode::blend,    blend_mode::blend,     blend_mode::blend,
                              blend_mode::add,      blend_mode::subtract,  blend_mode::light_add,
                              blend_mode::light_max, blend_mode::light_blend};
  o.blend_mode = modes[rng() % std::size(modes)];
  if (rng() % 4 == 0) o.alpha = static_cast<std::uint8_t>(1 + rng() % 255);
  if (rng() % 5 == 0) o.set_color_transform(color_transform(rng() & 0x00ffffff, 0, rng() & 0x003f3f3f));
  // Lit and unlit transforms that differ: the mixing programs.
  if (rng() % 8 == 0) o.set_transform(1, color_transform(0x00808080, 0, 0));
  if (rng() % 6 == 0) o.flip_x = true;
  return o;
}

// Whole, half and quarter pixels and texels; scales that magnify, keep and
// minify.
float random_step(std::mt19937& rng) {
  const float steps[] = {0, 0, 0, 0.5f, 0.25f};
  return steps[rng() % std::size(steps)];
}

void draw_random_scene(display_impl& d, const scene_pictures& pictures, std::uint32_t seed) {
  std::mt19937 rng(seed);
  d.clear(clear_color_plane | clear_light_plane);
  for (int i = 0; i < 300; ++i) {
    const render_options o = random_options(rng);
    const float x = float(int(rng() % 700) - 30) + random_step(rng);
    const float y = float(int(rng() % 540) - 30) + random_step(rng);
    if (rng() % 10 == 0) {
      const color fill = rng() % 2 ? rng() & 0x00ffffff : 0x80404040;
      d.fill({x, y, x + float(1 + rng() % 120), y + float(1 + rng() % 120)}, fill, o);
      continue;
    }
    const bitmap& b = pictures.bitmaps[rng() % pictures.bitmaps.size()];
    if (!b.native()) b.set_native(d.create_native_bitmap(b));
    const float sx = float(rng() % unsigned(b.size().x)) + random_step(rng);
    const float sy = float(rng() % unsigned(b.size().y)) + random_step(rng);
    float sw = float(1 + rng() % unsigned(b.size().x)), sh = float(1 + rng() % unsigned(b.size().y));
    const float scales[] = {1, 1, 1, 2, 3, 0.5f, 1.37f, 28, 64};
    const float scale = scales[rng() % std::size(scales)];
    // A few texels stretched far, as a frame's edges are.
    if (scale > 3) {
      sw = std::min(sw, 3.0f);
      sh = std::min(sh, 3.0f);
    }
    quad_vertices v = quad_from_rects({x, y, x + sw * scale, y + sh * scale}, {sx, sy, sx + sw, sy + sh}, o);
    // Now and then a quad leaning over by a few pixels.
    if (rng() % 12 == 0) v[0].x += (1 + int(rng() % 5)) << 16;
    if (rng() % 8 == 0) {
      const int cx = int(x), cy = int(y);
      d.draw_quad_clipped(v, b.native(), o, {cx + 3, cy + 2, cx + 40, cy + 30});
    } else {
      d.draw_quad(v, b.native(), o);
    }
  }
  // Keyed sprites drawn whole over all that, as a map's overlay tiles are.
  const bitmap& sprite = pictures.bitmaps.back();
  if (!sprite.native()) sprite.set_native(d.create_native_bitmap(sprite));
  for (int i = 0; i < 40; ++i) {
    render_options o;
    o.blend_mode = rng() % 3 == 0 ? blend_mode::light_blend : blend_mode::blend;
    const float x = float(int(rng() % 640) - 16), y = float(int(rng() % 480) - 16);
    const float sx = float(rng() % 24), sy = float(rng() % 24), side = float(1 + rng() % 8);
    const float scale = float(1 + rng() % 3);
    d.draw_quad(quad_from_rects({x, y, x + side * scale, y + side * scale}, {sx, sy, sx + side, sy + side}, o),
                sprite.native(), o);
  }
}

// The scene from a driver made with or without the general path alone.
pixel_array scene_picture(bool general_path, std::uint32_t seed, std::string& failure) {
  if (general_path)
    setenv("CORVANE_OPENGL_GENERAL_PATH", "1", 1);
  else
    unsetenv("CORVANE_OPENGL_GENERAL_PATH");
  const auto opened = std::make_unique<opened_driver>("opengl2", window_settings(640, 480));
  unsetenv("CORVANE_OPENGL_GENERAL_PATH");
  if (!opened->driver) {
    failure = opened->failure;
    return pixel_array(0, 0, 0, 0);
  }
  const scene_pictures pictures;
  draw_random_scene(*opened->driver, pictures, seed);
  return to_pixels(opened->driver->screenshot());
}

TEST(OpenglShortcutDraw, RandomScenesMatchTheGeneralPathExactly) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    std::string failure;
    const pixel_array general = scene_picture(true, seed, failure);
    const pixel_array shortcut = scene_picture(false, seed, failure);
    if (!failure.empty()) {
      if (running_in_ci()) FAIL() << failure;
      GTEST_SKIP() << failure;
    }
    if (seed == 1) {
      write_png(general, "opengl-shortcut-general.png");
      write_png(shortcut, "opengl-shortcut-fast.png");
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (general(x, y) != shortcut(x, y) && differing++ < 5)
          first += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    EXPECT_EQ(differing, 0) << "seed " << seed << ":" << first;
  }
}

}  // namespace
}  // namespace corvane::quorvellis
