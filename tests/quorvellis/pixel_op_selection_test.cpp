/*
 * Checks which pixel operation a draw is given. For textured draws the mode, alpha, opacity of the
 * bitmap and available sources decide; for solid draws the mode and the two colours do. Preparing
 * the sources comes before this choice: it yields the unlit and lit planes, and whether they are
 * missing, shared or distinct gives the source case that the selection takes. The last tests
 * follow that whole path, including planes that are left out or shared.
 */
#include "quorvellis/pixel_op_selection.hpp"

#include <gtest/gtest.h>

#include "quorvellis/bitmap.hpp"

namespace corvane::quorvellis {
namespace {

enum class content { opaque, keyed, translucent };

// A 2 x 1 bitmap whose pixels give the analysis.
bitmap source_with(content c) {
  bitmap b(2, 1);
  b.row(0)[0] = 0x00102030;
  // The first pixel is opaque, so the second decides the result. A top byte of 0 keeps the bitmap
  // opaque, 0xff makes it keyed, and 0x80 lies between and makes it translucent.
  b.row(0)[1] = c == content::opaque ? 0x00405060 : c == content::keyed ? 0xff000000 : 0x80202020;
  return b;
}

struct textured_case {
  // An integer rather than the enum, so that the table can also hold values without an operation,
  // such as 7 and -1.
  int mode;
  std::uint8_t alpha;
  content source;
  source_case sources;
  std::optional<pixel_op> expected;
};

using enum pixel_op;
constexpr auto one = source_case::one_source;
constexpr auto pair = source_case::pair;
constexpr auto lit = source_case::lit_only;

// In mode 0, opaque pixels at alpha 255 are copied, keyed ones are tested and translucent ones
// blended. At alpha 254 even an opaque bitmap needs blending, because each pixel then lets some of
// the destination through. Mode 6 follows the same rule on the light plane, without separate pair
// or lit forms.
const textured_case textured_cases[] = {
    {0, 255, content::opaque, one, copy},
    {0, 255, content::keyed, one, key},
    {0, 255, content::translucent, one, blend},
    {0, 254, content::opaque, one, blend},
    {0, 254, content::keyed, one, blend},
    {0, 255, content::opaque, pair, copy_pair},
    {0, 255, content::keyed, pair, key_pair},
    {0, 10, content::opaque, pair, blend_pair},
    {0, 255, content::opaque, lit, copy_lit},
    {0, 255, content::keyed, lit, key_lit},
    {0, 255, content::translucent, lit, blend_lit},
    {1, 255, content::opaque, one, add},
    {1, 255, content::opaque, pair, add_pair},
    {1, 255, content::opaque, lit, add_lit},
    {2, 255, content::keyed, one, subtract},
    {2, 255, content::keyed, pair, subtract_pair},
    {2, 255, content::keyed, lit, subtract_lit},
    {3, 255, content::translucent, pair, light_add},
    {4, 255, content::opaque, one, light_max},
    {5, 255, content::opaque, pair, light_subtract},
    {6, 255, content::opaque, one, light_copy},
    {6, 255, content::keyed, pair, light_key},
    {6, 128, content::opaque, one, light_blend},
    {6, 255, content::translucent, one, light_blend},
    {7, 255, content::opaque, one, std::nullopt},
    {-1, 255, content::opaque, one, std::nullopt},
};

TEST(PixelOpSelection, TexturedDrawsChooseByModeAlphaOpacityAndSources) {
  for (const textured_case& c : textured_cases) {
    // A new bitmap for each case, since the result of the opacity analysis stays with the bitmap's
    // data.
    bitmap source = source_with(c.source);
    EXPECT_EQ(select_textured_op(static_cast<blend_mode>(c.mode), c.alpha, *source.data(), c.sources), c.expected)
        << "mode " << c.mode << ", alpha " << int(c.alpha) << ", content " << int(c.source);
  }
}

// Add gives the same operation whatever the opacity, so the scan of the pixels must not run. The
// analysed flag would show it if it did.
TEST(PixelOpSelection, ModesWithoutOpacityChoiceDoNotAnalyse) {
  bitmap source = source_with(content::keyed);
  EXPECT_EQ(select_textured_op(blend_mode::add, 255, *source.data(), one), add);
  EXPECT_FALSE(source.data()->analysed());
}

struct solid_case {
  int mode;
  color unlit, lit;
  std::optional<pixel_op> expected;
};

// Opacity is read from the top byte of the colour: 0x00 allows a copy and 0x01 already needs a
// blend. Different unlit and lit colours select the pair form in modes 0 to 2. The light modes
// ignore the lit colour, so a lit value of 0 changes nothing there.
const solid_case solid_cases[] = {
    {0, 0x00ff0000, 0x00ff0000, copy},         {0, 0x01ff0000, 0x01ff0000, blend},
    {0, 0x00ff0000, 0x0000ff00, copy_pair},    {0, 0x7f808080, 0x7f800000, blend_pair},
    {1, 0x00ff0000, 0x00ff0000, add},          {1, 0x00ff0000, 0x00000000, add_pair},
    {2, 0x7f808080, 0x7f808080, subtract},     {2, 0x7f808080, 0x7f008080, subtract_pair},
    {3, 0x00ff0000, 0x00000000, light_add},    {4, 0x00ff0000, 0x00ff0000, light_max},
    {5, 0x00ff0000, 0x00000000, light_subtract}, {6, 0x00ff0000, 0x00000000, light_copy},
    {6, 0x10ef0000, 0x10ef0000, light_blend},  {7, 0x00ff0000, 0x00ff0000, std::nullopt},
    // The key forms are never chosen for a solid colour.
    {0, 0xff000000, 0xff000000, blend},
};

TEST(PixelOpSelection, SolidDrawsChooseByModeAndColours) {
  for (const solid_case& c : solid_cases)
    EXPECT_EQ(select_solid_op(static_cast<blend_mode>(c.mode), c.unlit, c.lit), c.expected)
        << "mode " << c.mode << ", colours " << std::hex << c.unlit << " " << c.lit;
}

// The bytes are cleared explicitly because a default transform is not all zero: it leaves colours
// as they are.
color_transform zero_transform() {
  color_transform t;
  t.bytes.fill(0);
  return t;
}

TEST(PixelOpSelection, SourcesOfAnAllZeroUnlitTransform) {
  bitmap source = source_with(content::opaque);
  render_options options;
  options.set_transform(0, zero_transform());
  options.set_transform(1, color_transform(0x00808080, 0, 0));

  // In these two modes an all-zero unlit side is reported as a null plane, which turns the draw
  // into the lit-only case.
  for (const int mode : {0, 1}) {
    options.blend_mode = static_cast<blend_mode>(mode);
    const textured_sources s = prepare_sources(*source.data(), options);
    EXPECT_EQ(s.unlit, nullptr) << "mode " << mode;
    EXPECT_EQ(source_case_of(s.unlit, s.lit), lit);
  }
  // Subtract keeps the unlit plane even when it is all zero, so the same transforms now lead to
  // the pair form.
  options.blend_mode = blend_mode::subtract;
  const textured_sources subtracted = prepare_sources(*source.data(), options);
  // Must stop the test on failure, because the plane is read below.
  ASSERT_NE(subtracted.unlit, nullptr);
  EXPECT_EQ(select_textured_op(options.blend_mode, 255, *source.data(), source_case_of(subtracted.unlit, subtracted.lit)),
            subtract_pair);
  EXPECT_EQ(subtracted.unlit[0], 0x00000000u);  // black through the zero transform

  // Light subtraction runs the subtract routine on the light plane.
  options.blend_mode = blend_mode::light_subtract;
  const auto op = select_textured_op(options.blend_mode, 255, *source.data(), pair);
  ASSERT_TRUE(op);
  // Only the routine is shared. The operation keeps its own identity, and that is how the caller
  // still learns that the light plane is the target.
  EXPECT_EQ(routine_of(*op), subtract);
  EXPECT_TRUE(writes_light_plane(*op));
}

// An alpha of 128 forces a transformed copy of the bitmap. Both transforms are equal, so one
// cached plane must serve both pointers; a second entry would mean the work was done twice.
TEST(PixelOpSelection, EqualTransformsShareOnePlane) {
  bitmap source = source_with(content::opaque);
  render_options options;
  options.alpha = 128;
  const textured_sources s = prepare_sources(*source.data(), options);
  EXPECT_EQ(s.unlit, s.lit);
  EXPECT_EQ(source.data()->transformed.size(), 1u);
}

}  // namespace
}  // namespace corvane::quorvellis
