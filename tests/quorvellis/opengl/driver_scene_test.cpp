// One scene drawn by both display drivers and read back before present: the
// OpenGL driver must show what the software driver shows. Both pictures and
// their difference are written into the build tree as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "opengl_fixture.hpp"
#include "picture_comparison.hpp"
#include "quorvellis/native_bitmap.hpp"

namespace corvane::quorvellis {
namespace {

using testing::computed;
using testing::light_mixed;
using testing::to_pixels;
using testing::tolerance_map;
using testing::write_png;

constexpr int cell = 80;
rect<float> cell_area(int column, int row, float inset = 0) {
  return {column * cell + inset, row * cell + inset, (column + 1) * cell - inset, (row + 1) * cell - inset};
}

// Deterministic sprite contents; every pixel premultiplied.
bitmap sprite(int size, int kind) {
  bitmap b(size, size);
  std::uint32_t state = 12345u + kind;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      state = state * 1664525u + 1013904223u;
      const std::uint32_t rgb = (state >> 8) & 0x00ffffff;
      color c = rgb;
      if (kind == 1 && (state >> 4) % 3 == 0) c = transparent_color;  // keyed holes
      if (kind == 2) {
        const std::uint32_t opacity = (x * 255) / (size - 1);
        const auto scaled = [&](int shift) { return (((rgb >> shift) & 0xff) * opacity / 255) << shift; };
        c = ((255 - opacity) << 24) | scaled(16) | scaled(8) | scaled(0);
      }
      *b.pixel_ptr(x, y) = c;
    }
  return b;
}

render_options with_mode(blend_mode mode, std::uint8_t alpha = 255) {
  render_options o;
  o.blend_mode = mode;
  o.alpha = alpha;
  return o;
}

// Unlit: a dim blue-tinted copy; lit: unchanged.
render_options light_mixing() {
  render_options o;
  o.set_transform(0, color_transform(0x00404040, 0, 0x00000030));
  return o;
}

struct scene_bitmaps {
  bitmap opaque = sprite(32, 0);
  bitmap keyed = sprite(32, 1);
  bitmap translucent = sprite(32, 2);
};

void draw_sprite(display_impl& d, const bitmap& b, const rect<float>& dst, const render_options& o) {
  if (!b.native()) b.set_native(d.create_native_bitmap(b));
  b.native()->draw(dst, {0, 0, float(b.size().x), float(b.size().y)}, o);
}

rect<float> sprite_at(int column, int row, float size = 32) {
  const float x = column * cell + 8, y = row * cell + 8;
  return {x, y, x + size, y + size};
}

quad_vertices turned_square(float cx, float cy, float half, float degrees) {
  quad_vertices v;
  const double a = degrees * 3.14159265358979 / 180;
  for (int i = 0; i < 4; ++i) {
    const double angle = a + i * 3.14159265358979 / 2;
    v[i].x = std::int32_t((cx + half * std::cos(angle)) * 65536);
    v[i].y = std::int32_t((cy + half * std::sin(angle)) * 65536);
  }
  return v;
}

// Draws the scene and, when given, notes the tolerance of every area.
void draw_scene(display_impl& d, const scene_bitmaps& s, tolerance_map* tolerances) {
  tolerance_map ignored(640, 480);
  tolerance_map& t = tolerances ? *tolerances : ignored;
  const render_options plain;

  // Clear flags: light survives a colour clear and colour a light clear.
  d.clear(clear_color_plane | clear_light_plane);
  d.fill(cell_area(0, 3), 0x00ffffff, with_mode(blend_mode::light_add));
  d.clear(clear_color_plane);
  d.fill(cell_area(2, 3), 0x00336699, plain);
  d.fill(cell_area(0, 3), 0x00ffc080, light_mixing());
  d.fill(cell_area(3, 3), 0x00ffffff, with_mode(blend_mode::light_add));
  d.clear(clear_light_plane);
  d.fill(cell_area(3, 3), 0x00ffc080, light_mixing());
  t.set(cell_area(0, 3), light_mixed);
  t.set(cell_area(3, 3), light_mixed);

  // Copies: opaque and keyed 1:1, translucent, enlarged, flipped, turned.
  d.fill(cell_area(1, 0), 0x00305070, plain);
  d.fill(cell_area(2, 0), 0x00305070, plain);
  draw_sprite(d, s.opaque, sprite_at(0, 0), plain);
  draw_sprite(d, s.keyed, sprite_at(1, 0), plain);
  draw_sprite(d, s.translucent, sprite_at(2, 0), plain);
  t.set(cell_area(2, 0), computed);
  draw_sprite(d, s.opaque, sprite_at(3, 0, 64), plain);
  t.set(cell_area(3, 0), computed);
  const struct {
    bool flip_x, flip_y, transpose;
  } orientations[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, false, true}};
  for (int i = 0; i < 4; ++i) {
    render_options o;
    o.flip_x = orientations[i].flip_x;
    o.flip_y = orientations[i].flip_y;
    o.transpose = orientations[i].transpose;
    draw_sprite(d, s.opaque, sprite_at(4 + i, 0), o);
  }

  // Fills in the colour modes, opaque and half transparent, over a ground.
  for (int i = 0; i < 6; ++i) {
    d.fill(cell_area(i, 1), 0x00406080, plain);
    d.fill(cell_area(i, 1, 16), 0x00a08040, with_mode(static_cast<blend_mode>(i % 3), i < 3 ? 255 : 128));
    t.set(cell_area(i, 1), computed);
  }
  // Sprites through a colour transform and through a translucent add.
  render_options tinted;
  tinted.set_color_transform(color_transform(0x00ff8040, 0, 0x00102030));
  draw_sprite(d, s.opaque, sprite_at(6, 1), tinted);
  draw_sprite(d, s.translucent, sprite_at(7, 1), with_mode(blend_mode::add, 200));
  t.set(cell_area(6, 1), computed);
  t.set(cell_area(7, 1), computed);

  // Light in modes 3 to 6 over a base light, then colour that mixes by it.
  for (int i = 0; i < 4; ++i) {
    d.fill(cell_area(i, 2), 0x00808080, with_mode(blend_mode::light_add));
    d.fill(cell_area(i, 2, 16), 0x00406080,
           with_mode(static_cast<blend_mode>(3 + i), i == 3 ? 128 : 255));
  }
  d.fill(cell_area(4, 2), 0x00ff0000, with_mode(blend_mode::light_add));
  for (int i = 0; i < 4; ++i) d.fill(cell_area(i, 2), 0x00ffc080, light_mixing());
  draw_sprite(d, s.translucent, sprite_at(4, 2), light_mixing());
  for (int i = 0; i < 5; ++i) t.set(cell_area(i, 2), light_mixed);

  // An untextured turned quad.
  const quad_vertices turned = turned_square(120, 360, 30, 30);
  render_options green;
  green.set_color_transform(color_transform(0x0080c040, 0, 0));
  d.draw_quad(turned, nullptr, green);
  t.set(cell_area(1, 4), computed);
  t.mask_edges(turned);
}

pixel_array render_with(const char* driver_name, const scene_bitmaps& bitmaps, tolerance_map* tolerances) {
  const testing::opened_driver opened(driver_name, testing::window_settings(640, 480));
  if (!opened.driver) {
    ADD_FAILURE() << opened.failure;
    return {};
  }
  draw_scene(*opened.driver, bitmaps, tolerances);
  return to_pixels(opened.driver->screenshot());
}

TEST(DriverScene, OpenglAgreesWithTheSoftwareDriver) {
  {
    const testing::opened_driver probe("opengl2", testing::window_settings(64, 64));
    if (!probe.driver) {
      if (testing::running_in_ci()) FAIL() << probe.failure;
      GTEST_SKIP() << probe.failure;
    }
  }
  const scene_bitmaps bitmaps;
  tolerance_map tolerances(640, 480);
  const pixel_array gl = render_with("opengl2", bitmaps, &tolerances);
  const pixel_array sw = render_with("software", bitmaps, nullptr);
  ASSERT_FALSE(gl.empty());
  ASSERT_FALSE(sw.empty());
  // The pictures hold the scene: the opaque sprite is copied unchanged.
  EXPECT_EQ(gl(8, 8), bitmaps.opaque.pixel(0, 0));
  write_png(gl, "scene-opengl2.png");
  write_png(sw, "scene-software.png");

  const testing::comparison result = testing::compare_pictures(gl, sw, tolerances, "scene-difference.png");
  EXPECT_EQ(result.failures, 0) << "first:" << result.first;
}

}  // namespace
}  // namespace corvane::quorvellis
