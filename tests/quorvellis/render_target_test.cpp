/*
 * Checks what the base class does on its own before a driver is involved. Its adapters turn
 * integer rectangles into floating-point ones, drop the clip of a clipped quad with a warning, and
 * fold a tint into the options; each ends in one of the virtual calls that the recording target
 * stores. The last test sends the same kinds of calls to the null target, where they must have no
 * effect.
 */
#include "quorvellis/render_target.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/null_render_target.hpp"
#include "support/log_capture.hpp"

namespace corvane::quorvellis {
namespace {

// Keeps what reaches the pure operations, so the base class's adapters can
// be checked.
class recording_target : public render_target {
 public:
  using render_target::draw_bitmap;
  using render_target::fill_rect;

  void clear(const clear_flags&) override {}
  void draw_bitmap(const bitmap&, const rect<float>& destination, const rect<float>& source,
                   const render_options&) override {
    bitmap_calls.push_back({destination, source});
  }
  void fill_rect(color c, const boost::optional<rect<float>>& area, const render_options& options) override {
    fills.push_back({c, area, options.alpha});
  }
  void draw_quad(const quad_vertices& vertices, const bitmap* texture, const render_options& options) override {
    quads.push_back({vertices, texture, options});
  }
  void present() override {}
  // An empty target is enough, since the adapters under test pass their arguments on without
  // clipping them to the size.
  vector2<int> size() const override { return {0, 0}; }

  struct bitmap_call {
    rect<float> destination, source;
  };
  struct fill_call {
    color c;
    boost::optional<rect<float>> area;
    int alpha;
  };
  struct quad_call {
    quad_vertices vertices;
    const bitmap* texture;
    render_options options;
  };
  std::vector<bitmap_call> bitmap_calls;
  std::vector<fill_call> fills;
  std::vector<quad_call> quads;
};

// One unit square in 16.16 fixed point, 0x10000 being 1.0, with texture coordinates equal to the
// positions.
const quad_vertices square{{{0, 0, 0, 0}, {0x10000, 0, 0x10000, 0}, {0x10000, 0x10000, 0x10000, 0x10000},
                            {0, 0x10000, 0, 0x10000}}};

TEST(RenderTarget, IntegerDrawBitmapReachesTheFloatingPointOne) {
  recording_target target;
  const bitmap source(4, 4);
  // The left edge of -3 has to survive: the adapter converts and does not clip.
  target.draw_bitmap(source, rect<int>{-3, 1, 5, 9}, rect<int>{0, 0, 4, 4}, render_options());
  ASSERT_EQ(target.bitmap_calls.size(), 1u);
  EXPECT_EQ(target.bitmap_calls[0].destination, (rect<float>{-3.f, 1.f, 5.f, 9.f}));
  EXPECT_EQ(target.bitmap_calls[0].source, (rect<float>{0.f, 0.f, 4.f, 4.f}));
}

TEST(RenderTarget, IntegerFillKeepsAnAbsentRectangleAbsent) {
  recording_target target;
  // An absent rectangle stands for the whole target, so it must not turn into an empty one on the
  // way. Leaving out the options gives the default alpha of 255.
  target.fill_rect(0x00ff0000, boost::optional<rect<int>>());
  render_options half;
  half.alpha = 128;
  target.fill_rect(0x00ff0000, boost::optional<rect<int>>(rect<int>{1, 2, 3, 4}), half);
  ASSERT_EQ(target.fills.size(), 2u);
  EXPECT_FALSE(target.fills[0].area);
  EXPECT_EQ(target.fills[0].alpha, 255);
  ASSERT_TRUE(target.fills[1].area);
  EXPECT_EQ(*target.fills[1].area, (rect<float>{1.f, 2.f, 3.f, 4.f}));
  EXPECT_EQ(target.fills[1].alpha, 128);
}

TEST(RenderTarget, BaseClippedQuadWarnsOnEveryCallAndDrawsUnclipped) {
  testing::log_capture log;
  recording_target target;
  const bitmap texture(1, 1);
  // The clip is empty, yet the quad is still drawn: the base version ignores the clip. A driver
  // that needs clipping has to override this call, as the warning on each use tells.
  target.draw_quad_clipped(square, &texture, render_options(), rect<int>{0, 0, 0, 0});
  target.draw_quad_clipped(square, nullptr, render_options(), rect<int>{0, 0, 0, 0});
  EXPECT_EQ(log.count("Clipping not implemented"), 2u);
  EXPECT_TRUE(log.contains(log_warning, "Clipping not implemented"));
  ASSERT_EQ(target.quads.size(), 2u);
  EXPECT_EQ(target.quads[0].vertices, square);
  EXPECT_EQ(target.quads[0].texture, &texture);
  EXPECT_EQ(target.quads[1].texture, nullptr);
}

TEST(RenderTarget, TintedQuadScalesAlphaAndTintsBeforeTheTransforms) {
  recording_target target;
  render_options options;
  options.alpha = 200;
  // This slot has zero weights from the start, so it is the default slot 0 that shows the tint
  // clearing weights. The added amounts survive because the tint acts on the input colour; applied
  // to the result, a black tint would wipe them out too.
  options.set_transform(1, color_transform(0, 0, 0x00102030));

  // The top byte of a tint is transparency, not opacity: 0xff gives an alpha of (255 - 255) * 200
  // / 255 = 0.
  target.draw_tinted_quad(square, 0xff000000, nullptr, options);
  // A fully transparent black tint: no alpha, and no weights left; the
  // transforms' own added amounts remain.
  ASSERT_EQ(target.quads.size(), 1u);
  const render_options& transparent = target.quads[0].options;
  EXPECT_EQ(transparent.alpha, 0);
  for (int index = 0; index < 2; ++index)
    for (int r = 0; r < 3; ++r)
      for (int input = 0; input < 3; ++input) EXPECT_EQ(transparent.transform(index).weight(r, input), 0);
  EXPECT_EQ(transparent.transform(1).added(0), 0x10);

  // Half-transparent red: alpha (255 - 0x80) * 200 / 255 = 99, red kept.
  target.draw_tinted_quad(square, 0x80ff0000, nullptr, options);
  const render_options& red = target.quads[1].options;
  EXPECT_EQ(red.alpha, 99);
  EXPECT_EQ(red.transform(0).apply(0x00ffffff), 0x00ff0000u);
}

TEST(NullRenderTarget, HasNoSizeAndDrawsNothing) {
  testing::log_capture log;
  null_render_target& target = null_render_target::instance();
  EXPECT_EQ(target.size(), (vector2<int>{0, 0}));
  const bitmap source(2, 2);
  target.clear(clear_color_plane | clear_light_plane);
  target.draw_bitmap(source, rect<int>{0, 0, 2, 2}, rect<int>{0, 0, 2, 2}, render_options());
  target.fill_rect(0x00ffffff, boost::optional<rect<int>>());
  target.draw_quad(square, &source, render_options());
  // The null target inherits the base version of this call, hence the warning expected below.
  target.draw_quad_clipped(square, &source, render_options(), rect<int>{0, 0, 1, 1});
  target.render_reflection(rect<int>{0, 0, 1, 1}, 0);
  target.present();
  EXPECT_TRUE(log.contains(log_warning, "Clipping not implemented"));
  EXPECT_EQ(target.size(), (vector2<int>{0, 0}));
  // The source was only read: still without planes.
  EXPECT_TRUE(source.data()->pixels.empty());
}

}  // namespace
}  // namespace corvane::quorvellis
