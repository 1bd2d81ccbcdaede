/*
 * Checks how a render context turns drawing in local coordinates into calls on a render target. A
 * test builds a context on a recording target, moves, scales, turns or clips it, and compares
 * either the context's own queries or the calls the target stored. A copied context has its own
 * coordinates and clip but goes on drawing to the same target. Where one target serves a whole
 * loop, its stored calls add up from pass to pass.
 */
#include "quorvellis/render_context.hpp"

#include <gtest/gtest.h>

#include <boost/math/policies/error_handling.hpp>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/null_render_target.hpp"
#include "support/log_capture.hpp"

namespace corvane::quorvellis {
namespace {

// Stores the arguments of every call a context makes, so the transformed
// and clipped requests can be checked.
class recording_target : public render_target {
 public:
  explicit recording_target(vector2<int> size = {640, 480}) : size_(size) {}

  using render_target::draw_bitmap;
  using render_target::fill_rect;

  void clear(const clear_flags& flags) override { clears.push_back(flags); }
  void draw_bitmap(const bitmap& source, const rect<float>& destination, const rect<float>& source_area,
                   const render_options& options) override {
    bitmaps.push_back({&source, destination, source_area, options});
  }
  void fill_rect(color c, const boost::optional<rect<float>>& area, const render_options& options) override {
    fills.push_back({c, area, options});
  }
  void render_reflection(rect<int> area, int mirror_y) override { reflections.push_back({area, mirror_y}); }
  // Counted, not stored: a context has to send its quads through the clipped call, so the quad
  // test expects 0 here.
  void draw_quad(const quad_vertices&, const bitmap*, const render_options&) override { ++unclipped_quads; }
  void draw_quad_clipped(const quad_vertices& vertices, const bitmap* texture, const render_options& options,
                         const rect<int>& clip) override {
    quads.push_back({vertices, texture, options, clip});
  }
  void present() override {}
  vector2<int> size() const override { return size_; }

  struct bitmap_call {
    const bitmap* source;
    rect<float> destination, source_area;
    render_options options;
  };
  struct fill_call {
    color c;
    boost::optional<rect<float>> area;
    render_options options;
  };
  struct reflection_call {
    rect<int> area;
    int mirror_y;
  };
  struct quad_call {
    quad_vertices vertices;
    const bitmap* texture;
    render_options options;
    rect<int> clip;
  };
  std::vector<clear_flags> clears;
  std::vector<bitmap_call> bitmaps;
  std::vector<fill_call> fills;
  std::vector<reflection_call> reflections;
  std::vector<quad_call> quads;
  int unclipped_quads = 0;

 private:
  vector2<int> size_;
};

// Compares the three orientation flags alone; options that differ in alpha, blend mode or colour
// transforms still count as the same.
bool same_orientation(const render_options& a, const render_options& b) {
  return a.flip_x == b.flip_x && a.flip_y == b.flip_y && a.transpose == b.transpose;
}

// Without a target a context falls back on the shared null target, with a zero factor and an empty
// clip, so fill and draw must simply return. The empty pixel list shows that drawing did not make
// the bitmap allocate its planes.
TEST(RenderContext, DefaultContextIsEmptyOverTheNullTarget) {
  const render_context context;
  EXPECT_EQ(&context.target(), &null_render_target::instance());
  EXPECT_EQ(context.get_clip_rect(), (rect<int>{0, 0, 0, 0}));
  EXPECT_EQ(context.factor(), (vector2<float>{0, 0}));
  const bitmap b(4, 4);
  context.fill(0x00ffffff, blend_mode::blend);
  context.draw(b, blend_mode::blend);
  EXPECT_TRUE(b.data()->pixels.empty());
}

// The origin moves forward and the local clip moves back by the same amount: 0 - 10 = -10 and 640
// - 10 = 630 across, -20 and 460 down. The clip in target units stays where it was.
TEST(RenderContext, TranslateFormsMoveTheOriginAndTheLocalClip) {
  const std::vector<std::function<void(render_context&)>> forms = {
      [](render_context& c) { c.translate(10, 20); },
      [](render_context& c) { c.translate(vector2<int>{10, 20}); },
      [](render_context& c) { c.translate(10.0f, 20.0f); },
      [](render_context& c) { c.translate(boost::rational<int>(20, 2), boost::rational<int>(20)); },
  };
  recording_target target;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE(i);
    render_context context(target);
    EXPECT_EQ(context.get_clip_rect(), (rect<int>{0, 0, 640, 480}));
    forms[i](context);
    EXPECT_EQ(context.get_clip_rect(), (rect<int>{-10, -20, 630, 460}));
    EXPECT_EQ(context.origin(), (vector2<float>{10, 20}));
    EXPECT_EQ(context.target_clip(), (rect<float>{0, 0, 640, 480}));
  }
}

// All forms double both axes. The visible part halves in local units, 640 / 2 = 320 by 480 / 2 =
// 240, while the 16 pixel bitmap grows to 32 on the target and its source area stays unscaled.
TEST(RenderContext, ScaledBitmapReachesTheTargetStretched) {
  recording_target target;
  const std::vector<std::function<void(render_context&)>> forms = {
      [](render_context& c) { c.scale(2.0f); },
      [](render_context& c) { c.scale(2.0f, 2.0f); },
      [](render_context& c) { c.scale(boost::rational<int>(4, 2)); },
      [](render_context& c) { c.scale(boost::rational<int>(2), boost::rational<int>(6, 3)); },
  };
  const bitmap b(16, 16);
  for (std::size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE(i);
    render_context context(target);
    forms[i](context);
    EXPECT_EQ(context.local_clip(), (rect<float>{0, 0, 320, 240}));
    EXPECT_EQ(context.origin(), (vector2<float>{0, 0}));
    context.draw_top_left(b, blend_mode::add);
    // The target outlives the loop, so pass i leaves i + 1 calls and back() is the one just made.
    ASSERT_EQ(target.bitmaps.size(), i + 1);
    const auto& call = target.bitmaps.back();
    EXPECT_EQ(call.source, &b);
    EXPECT_EQ(call.source_area, (rect<float>{0, 0, 16, 16}));
    EXPECT_EQ(call.destination, (rect<float>{0, 0, 32, 32}));
    EXPECT_EQ(call.options.blend_mode, blend_mode::add);
  }
}

TEST(RenderContext, DrawPlacesTheHotSpotAndClipsBothRectangles) {
  recording_target target;
  pixel_array pixels(-8, -16, 8, 0);
  const bitmap b(pixels);  // hot spot (8, 16)
  render_context context(target);

  // The corner is the position minus the hot spot: 100 - 8 = 92 and 100 - 16 = 84. The far edges
  // lie 16 further on, at 108 and 100.
  context.draw(b, 100, 100, blend_mode::blend);
  render_context moved = context;
  moved.translate(200, 200);
  moved.draw(b, blend_mode::blend);
  // Hanging over the left edge: both rectangles lose the same 4 columns.
  context.draw(b, 4, 20, blend_mode::blend);

  ASSERT_EQ(target.bitmaps.size(), 3u);
  EXPECT_EQ(target.bitmaps[0].destination, (rect<float>{92, 84, 108, 100}));
  EXPECT_EQ(target.bitmaps[1].destination, (rect<float>{192, 184, 208, 200}));
  // At (4, 20) the bitmap would span columns -4 to 12. Cutting the 4 columns left of 0 moves the
  // source's left edge to 4 and the destination's to 0; at factor 1 both stay 12 wide.
  EXPECT_EQ(target.bitmaps[2].source_area, (rect<float>{4, 0, 16, 16}));
  EXPECT_EQ(target.bitmaps[2].destination, (rect<float>{0, 4, 12, 20}));
  // The context itself was not moved by drawing.
  EXPECT_EQ(context.origin(), (vector2<float>{0, 0}));
}

// Each pass spoils the clip or the position of a new context, and nothing may reach the target. A
// negative factor turns the range 0 to 640 into 0 to -640; a zero factor gives 0 / 0, which is not
// a number, so the test for an empty clip has to reject that too.
TEST(RenderContext, EmptyOrInvertedClipDrawsNothing) {
  recording_target target;
  const bitmap b(8, 8);
  const std::vector<std::function<void(render_context&)>> cases = {
      [](render_context& c) { c.scale(-1.0f, 1.0f); },               // inverted x
      [](render_context& c) { c.clip(5, 0, 5, 480); },               // no width
      [](render_context& c) { c.translate(0, 1000); },               // bitmap above the clip
      [](render_context& c) { c.scale(0.0f); },                      // 0 / 0 in the clip
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    render_context context(target);
    cases[i](context);
    // Pass 2 is left out because its clip still covers the full 640 x 480 of the target, so a fill
    // would arrive. Only the bitmap misses, landing on rows 1000 to 1008.
    if (i != 2) context.fill(0x00ffffff, blend_mode::blend);
    context.draw_top_left(b, blend_mode::blend);
  }
  EXPECT_TRUE(target.fills.empty());
  EXPECT_TRUE(target.bitmaps.empty());
}

TEST(RenderContext, ClipRectTruncatesTowardZeroAndSaturates) {
  recording_target target;
  render_context context(target);
  // Makes the local clip (-1, -1, 639, 479). If it still began at 0, the intersection would cut
  // the left edge of -0.5 to 0 before any truncation.
  context.translate(1, 1);
  context.clip(-0.5f, 0.5f, 2.7f, -1.2f);
  // The floating-point clip is (-0.5, 0.5, 2.7, -1.2). Rounding down would give -1 on the left and
  // -2 at the bottom. The bottom ends up above the top: an inverted clip is reported as it is, not
  // reordered.
  EXPECT_EQ(context.get_clip_rect(), (rect<int>{0, 0, 2, -1}));
  EXPECT_EQ(context.clip_left(), 0);
  EXPECT_EQ(context.clip_bottom(), -1);

  render_context tiny(target);
  tiny.translate(1, 1);
  // The edges become about -1e30 and more than 4e32, still finite as floats but far outside int,
  // so they have to stop at its limits.
  tiny.scale(1e-30f);
  const int max = std::numeric_limits<int>::max();
  const int min = std::numeric_limits<int>::min();
  EXPECT_EQ(tiny.get_clip_rect(), (rect<int>{min, min, max, max}));
}

TEST(RenderContext, RotationsRoundTripAndSetTheFlags) {
  recording_target target;
  render_context start(target);
  // Offsets and factors differ between x and y, so that axes left exchanged would show in the
  // comparison.
  start.translate(3, 7);
  start.scale(2.0f, 3.0f);
  const auto expect_same = [&](const render_context& c) {
    EXPECT_EQ(c.factor(), start.factor());
    EXPECT_EQ(c.local_clip(), start.local_clip());
    EXPECT_EQ(c.origin(), start.origin());
    EXPECT_TRUE(same_orientation(c.options, start.options));
  };

  render_context half = start;
  half.rotate(2);
  EXPECT_TRUE(half.options.flip_x && half.options.flip_y && !half.options.transpose);
  half.rotate(2);
  expect_same(half);

  render_context quarter = start;
  // Each quarter turn exchanges the axes, so only an even number restores the unequal factors, and
  // it takes four to restore the signs as well.
  for (int i = 0; i < 4; ++i) quarter.rotate(1);
  expect_same(quarter);

  render_context two_quarters = start;
  two_quarters.rotate(1);
  two_quarters.rotate(1);
  EXPECT_FALSE(two_quarters.options.flip_x || two_quarters.options.flip_y || two_quarters.options.transpose);
  EXPECT_EQ(two_quarters.factor(), (vector2<float>{-2, -3}));

  render_context three(target);
  three.rotate(3);
  EXPECT_TRUE(three.options.flip_x);
  EXPECT_FALSE(three.options.flip_y);
  EXPECT_TRUE(three.options.transpose);
  // Only bits 0 and 1 count.
  render_context seven(target);
  seven.rotate(7);
  EXPECT_EQ(seven.factor(), three.factor());
  EXPECT_EQ(seven.local_clip(), three.local_clip());
}

// After the turn a local (x, y) lands at (100 - y, 50 + x), so (3, 5) goes to (95, 53), and
// local_point undoes it. In the local clip, target rows 0 to 480 become x from -50 to 430, and
// target columns 0 to 640 become y from 100 - 640 = -540 to 100.
TEST(RenderContext, QuarterTurnPointsLocalXDownTheTarget) {
  recording_target target;
  render_context context(target);
  context.translate(100, 50);
  context.rotate(1);
  EXPECT_EQ(context.target_point(3, 5), (vector2<float>{95, 53}));
  EXPECT_EQ(context.local_point(95, 53), (vector2<float>{3, 5}));
  EXPECT_EQ(context.local_clip(), (rect<float>{-50, -540, 430, 100}));
  // The image of the local clip is still the whole target.
  EXPECT_EQ(context.target_rect(context.local_clip()), (rect<float>{0, 0, 640, 480}));
  EXPECT_EQ(context.local_rect(rect<float>{0, 0, 640, 480}), context.local_clip());

  // A 16 x 8 bitmap fills a destination 8 wide and 16 tall.
  const bitmap b(16, 8);
  context.draw_top_left(b, blend_mode::blend);
  ASSERT_EQ(target.bitmaps.size(), 1u);
  EXPECT_EQ(target.bitmaps[0].source_area, (rect<float>{0, 0, 16, 8}));
  // Local x from 0 to 16 runs down rows 50 to 66; local y from 0 to 8 runs left from column 100 to
  // 92. The source area keeps its 16 x 8 shape, and the flags tell the target how to turn it.
  EXPECT_EQ(target.bitmaps[0].destination, (rect<float>{92, 50, 100, 66}));
  EXPECT_TRUE(target.bitmaps[0].options.flip_y);
  EXPECT_TRUE(target.bitmaps[0].options.transpose);
}

TEST(RenderContext, FlipsMirrorOneAxis) {
  recording_target target;
  render_context context(target);
  // The flip mirrors about the current origin, so that goes to the right edge first. Flipped at x
  // = 0, the visible part would be -640 to 0.
  context.translate(640, 0);
  context.flip_horizontally();
  EXPECT_TRUE(context.options.flip_x);
  EXPECT_EQ(context.local_clip(), (rect<float>{0, 0, 640, 480}));
  EXPECT_EQ(context.target_point(10, 10), (vector2<float>{630, 10}));

  context.translate(0, 480);
  context.flip_vertically();
  EXPECT_TRUE(context.options.flip_y);
  EXPECT_EQ(context.local_clip(), (rect<float>{0, 0, 640, 480}));
  EXPECT_EQ(context.target_point(10, 10), (vector2<float>{630, 470}));
  // Ordered by the factors' signs: the image of a local rectangle is upright.
  EXPECT_EQ(context.target_rect(rect<float>{0, 0, 10, 20}), (rect<float>{630, 460, 640, 480}));
}

// After map_rect the local rectangle "to" covers what "from" covered before. On each axis the
// factor is the size of "from" over the size of "to", and the origin is the near edge of "from"
// minus that of "to" times the factor. In the last case 1280 / 20 = 64 and 960 / 20 = 48, so the
// origin is 0 + 10 * 64 = 640 and 0 + 10 * 48 = 480.
TEST(RenderContext, MapRectFitsOneRectangleOntoAnother) {
  struct map_case {
    rect<int> from, to;
    vector2<float> factor, origin;
    rect<float> local_clip;
  };
  const map_case cases[] = {
      {{0, 0, 1280, 960}, {0, 0, 640, 480}, {2, 2}, {0, 0}, {0, 0, 640, 480}},
      // Same size: a translation only.
      {{100, 100, 200, 200}, {0, 0, 100, 100}, {1, 1}, {100, 100}, {0, 0, 100, 100}},
      // Equal: only a clip.
      {{10, 20, 30, 40}, {10, 20, 30, 40}, {1, 1}, {0, 0}, {10, 20, 30, 40}},
      {{0, 0, 1280, 960}, {-10, -10, 10, 10}, {64, 48}, {640, 480}, {-10, -10, 10, 10}},
  };
  // Large enough to hold each "from" whole; a smaller target would cut the local clip below the
  // size of "to".
  recording_target target({1280, 960});
  for (const map_case& c : cases) {
    SCOPED_TRACE(c.to.x1);
    render_context context(target);
    context.map_rect(c.from, c.to);
    EXPECT_EQ(context.factor(), c.factor);
    EXPECT_EQ(context.origin(), c.origin);
    EXPECT_EQ(context.local_clip(), c.local_clip);
    EXPECT_EQ(context.target_rect(context.local_clip()), context.target_clip());
  }
}

TEST(RenderContext, ClipShrinksBothClips) {
  recording_target target;
  render_context context(target);
  context.scale(2.0f);
  context.clip(rect<int>{100, 100, 200, 200});
  // Intersects edge by edge: left max(100, 50) = 100, top max(100, 150) = 150, right min(200, 150)
  // = 150, bottom min(200, 300) = 200. Doubled, that gives the target clip.
  context.clip(50.0f, 150.0f, 150.0f, 300.0f);
  EXPECT_EQ(context.local_clip(), (rect<float>{100, 150, 150, 200}));
  EXPECT_EQ(context.target_clip(), (rect<float>{200, 300, 300, 400}));
  context.clip(0, 0, 1000, 1000);  // never grows
  EXPECT_EQ(context.local_clip(), (rect<float>{100, 150, 150, 200}));

  context.fill(0x00123456, blend_mode::light_add);
  ASSERT_EQ(target.fills.size(), 1u);
  EXPECT_EQ(target.fills[0].c, 0x00123456u);
  ASSERT_TRUE(target.fills[0].area);
  EXPECT_EQ(*target.fills[0].area, (rect<float>{200, 300, 300, 400}));
  EXPECT_EQ(target.fills[0].options.blend_mode, blend_mode::light_add);
  // The blend mode goes out in a copy of the options, so one call does not change the mode of the
  // next.
  EXPECT_EQ(context.options.blend_mode, blend_mode::blend);

  context.clear_light();
  EXPECT_EQ(target.clears, (std::vector<clear_flags>{clear_light_plane}));
}

TEST(RenderContext, NewerColourTransformsActFirst) {
  recording_target target;
  render_context context(target);
  const color_transform half(0x00808080, 0, 0);
  const color_transform add(0x00ffffff, 0, 0x00404040);
  context.transform_colors(half);
  context.transform_colors(add);
  // Black: add first, then halve (0x40 * 128 / 255 = 0x20); the other order
  // would give 0x40.
  EXPECT_EQ(context.options.transform(0).apply(0x00000000), 0x00202020u);
  EXPECT_EQ(context.options.transform(1), context.options.transform(0));

  // Slot 0 gets a transform that changes nothing, slot 1 one that turns every colour red. The red
  // channel is then (255 + 64) * 128 / 255 = 160 = 0xa0. The sum is not held at 255 on the way;
  // that would give 0x80.
  context.transform_colors(color_transform(), color_transform(0, 0, 0x00ff0000));
  // Red paint first, then add and halve.
  EXPECT_EQ(context.options.transform(1).apply(0x00ffffff), 0x00a02020u);
  EXPECT_EQ(context.options.transform(0).apply(0x00000000), 0x00202020u);
  context.ignore_light();
  EXPECT_EQ(context.options.transform(0), context.options.transform(1));

  context.options.alpha = 200;
  // 200 * 128 / 255 = 100.4, kept as 100.
  context.multiply_alpha(128);
  EXPECT_EQ(context.options.alpha, 100);
}

// The input is first cut down to whole local units, so 0x18000 (1.5) counts as 1 and -0x8000
// (-0.5) as -1. It is then mapped and rounded to the nearest 1/65536. The offset keeps its
// fraction: 1 + 0.25 gives 0x14000.
TEST(RenderContext, FixedPointMappingFloorsThenRounds) {
  struct fixed_case {
    float dx, dy, scale;
    std::int32_t x, y;
    vector2<int> expected;
  };
  const int max = std::numeric_limits<int>::max();
  const int min = std::numeric_limits<int>::min();
  const fixed_case cases[] = {
      {0, 0, 1, 0x18000, -0x8000, {0x10000, -0x10000}},  // local (1, -1)
      {0.25f, 0, 1, 0x10000, 0, {0x14000, 0}},
      // 0.5 / 65536 rounds away from zero on both sides.
      {1.0f / 131072, -1.0f / 131072, 1, 0, 0, {1, -1}},
      // Beyond the 16.16 range: saturated.
      {0, 0, 1e6f, 0x7fff0000, -0x7fff0000, {max, min}},
  };
  recording_target target;
  for (const fixed_case& c : cases) {
    SCOPED_TRACE(c.x);
    render_context context(target);
    context.translate(c.dx, c.dy);
    context.scale(c.scale);
    EXPECT_EQ(context.target_point_fixed(c.x, c.y), c.expected);
  }
}

TEST(RenderContext, QuadsAreMappedToFixedPointAndAlwaysClipped) {
  recording_target target;
  render_context context(target);
  context.translate(10, 0);
  context.scale(2.0f);
  context.clip(0.0f, 0.0f, 100.6f, 50.3f);
  const bitmap texture(4, 4);

  // Positions are mapped as 2x + 10 and 2y and then made 16.16, so x = 1.5 becomes 13 << 16.
  // Texture coordinates are converted but not mapped: 4 becomes 4 << 16, and 1 / 131072 is half
  // the smallest step and rounds up to 1.
  context.draw_quad(float_quad{{{0, 0, 0, 0}, {1.5f, 0, 4, 0}, {1.5f, 1, 4, 4}, {0, 1, 1.0f / 131072, 4}}},
                    &texture, blend_mode::subtract);
  // Already 16.16: the texture coordinates 1 and 2 have to arrive unchanged.
  context.draw_quad(quad_vertices{{{0x18000, 0, 1, 2}, {0x28000, 0, 0, 0}, {0, 0x10000, 0, 0}, {0, 0, 0, 0}}},
                    nullptr, blend_mode::blend);

  EXPECT_EQ(target.unclipped_quads, 0);
  ASSERT_EQ(target.quads.size(), 2u);
  const auto& floats = target.quads[0];
  EXPECT_EQ(floats.texture, &texture);
  EXPECT_EQ(floats.options.blend_mode, blend_mode::subtract);
  EXPECT_EQ(floats.vertices[0], (quad_vertex{10 << 16, 0, 0, 0}));
  EXPECT_EQ(floats.vertices[1], (quad_vertex{13 << 16, 0, 4 << 16, 0}));
  EXPECT_EQ(floats.vertices[3], (quad_vertex{10 << 16, 2 << 16, 1, 4 << 16}));
  // The truncated image of the local clip: (10, 0, 211.2, 100.6).
  EXPECT_EQ(floats.clip, (rect<int>{10, 0, 211, 100}));

  const auto& fixed = target.quads[1];
  EXPECT_EQ(fixed.texture, nullptr);
  // Whole local units only: 1.5 and 2.5 map from 1 and 2.
  EXPECT_EQ(fixed.vertices[0], (quad_vertex{12 << 16, 0, 1, 2}));
  EXPECT_EQ(fixed.vertices[1], (quad_vertex{14 << 16, 0, 0, 0}));
  EXPECT_EQ(fixed.vertices[2], (quad_vertex{10 << 16, 2 << 16, 0, 0}));
  EXPECT_EQ(fixed.clip, floats.clip);

  // A coordinate that is not finite cannot be made fixed point.
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_THROW(context.draw_quad(float_quad{{{inf, 0, 0, 0}, {}, {}, {}}}, nullptr, blend_mode::blend),
               boost::math::rounding_error);
}

// The area starts at the mirror row and ends at the clip's bottom or at the mirror image of its
// top, whichever comes first: min(480, 2 * 300) = 480 and min(480, 2 * 100) = 200. With the mirror
// at 480 no row is left, so the call is logged but nothing is drawn.
TEST(RenderContext, ReflectionCoversTheAreaBelowTheMirrorRow) {
  struct reflection_case {
    int mirror_y;
    // Empty means that the text is not compared; a second line is still required.
    std::string second_line;
    bool drawn;
    rect<int> area;
  };
  const reflection_case cases[] = {
      {300, "render_context::render_reflection((0:640, 300:480), 300)", true, {0, 300, 640, 480}},
      {100, "render_context::render_reflection((0:640, 100:200), 100)", true, {0, 100, 640, 200}},
      {480, "render_context::render_reflection((0:640, 480:480), 480)", false, {}},
      // Far off: 2c - y0 must not overflow.
      {std::numeric_limits<int>::min(), "", false, {}},
  };
  for (const reflection_case& c : cases) {
    SCOPED_TRACE(c.mirror_y);
    testing::log_capture log;
    recording_target target;
    const render_context context(target);
    context.render_reflection(c.mirror_y);
    const std::vector<std::string> lines = log.texts(log_debug);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("render_context::render_reflection((0:640, 0:480), ", 0), 0u) << lines[0];
    if (!c.second_line.empty()) {
      EXPECT_EQ(lines[1], c.second_line);
    }
    ASSERT_EQ(target.reflections.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(target.reflections[0].area, c.area);
      EXPECT_EQ(target.reflections[0].mirror_y, c.mirror_y);
    }
  }
}

}  // namespace
}  // namespace corvane::quorvellis
