/*
 * Checks the rectangle loops, mainly through bitmap::fill_rect() and bitmap::draw_bitmap(). Small
 * cases with hand-worked values cover alpha, keyed pixels, light modes, transforms, self-copies
 * and empty areas; one test calls rect_op[0] directly to fix the row order of overlapping copies.
 * The last test applies the same seeded draws to a bitmap and to the reference model, compares
 * both planes after each draw, and pins the final bits with a CRC.
 */
#include "quorvellis/rect_pipeline.hpp"

#include <gtest/gtest.h>

#include <boost/crc.hpp>

#include "pixel_reference.hpp"
#include "quorvellis/bitmap.hpp"
#include "random_pixels.hpp"

namespace corvane::quorvellis {
namespace {

// Writes the rows directly, so the starting pixels do not depend on the fill_rect() under test.
bitmap filled_with(int width, int height, color c) {
  bitmap b(width, height);
  for (int y = 0; y < height; ++y) std::fill(b.row(y), b.row(y) + width, c);
  return b;
}

void set_light(bitmap& b, color value) {
  // The light plane has to exist before its cells can be filled.
  b.data()->ensure_light();
  std::fill(b.data()->light.cells().begin(), b.data()->light.cells().end(), value);
}

render_options with_alpha(std::uint8_t alpha) {
  render_options options;
  options.alpha = alpha;
  return options;
}

TEST(RectPipeline, Fills) {
  bitmap target = filled_with(3, 2, 0x00646464);
  target.fill_rect(0x00ffffff, rect<int>{0, 0, 1, 1}, with_alpha(128));
  // Each product is rounded down before the sum: 255 * 128 / 255 = 128 and 100 * 127 / 255 = 49,
  // together 177 = 0xb1.
  EXPECT_EQ(target.pixel(0, 0), 0x00b1b1b1u);
  EXPECT_EQ(target.pixel(1, 0), 0x00646464u);

  // The fill colour's transparency byte plays no part.
  target.fill_rect(0xff0000ff, rect<int>{1, 0, 3, 2}, render_options());
  EXPECT_EQ(target.pixel(2, 1), 0x000000ffu);

  // Alpha 0 must leave the results of both earlier fills as they are.
  target.fill_rect(0x00ff0000, boost::optional<rect<int>>(), with_alpha(0));
  EXPECT_EQ(target.pixel(0, 0), 0x00b1b1b1u);
  EXPECT_EQ(target.pixel(2, 1), 0x000000ffu);

  // One area has no width and the next no height. Pixel 1, 1 lies on the starting edge of both, so
  // a loop that ran once too often would turn it red.
  target.fill_rect(0x00ff0000, rect<int>{1, 1, 1, 2}, render_options());
  target.fill_rect(0x00ff0000, rect<int>{0, 1, 3, 1}, render_options());
  EXPECT_EQ(target.pixel(1, 1), 0x000000ffu);
}

TEST(RectPipeline, KeyedSourcesCopyAtFullAlphaAndBlendBelow) {
  // The first pixel is fully transparent and must leave the target alone at either alpha; the
  // second is opaque red.
  bitmap source(2, 1);
  source.row(0)[0] = 0xff000000;
  source.row(0)[1] = 0x00ff0000;
  bitmap target = filled_with(2, 1, 0x00646464);
  target.draw_bitmap(source, rect<int>{0, 0, 2, 1}, rect<int>{0, 0, 2, 1}, render_options());
  EXPECT_EQ(target.pixel(0, 0), 0x00646464u);
  EXPECT_EQ(target.pixel(1, 0), 0x00ff0000u);

  bitmap blended = filled_with(2, 1, 0x00646464);
  blended.draw_bitmap(source, rect<int>{0, 0, 2, 1}, rect<int>{0, 0, 2, 1}, with_alpha(254));
  EXPECT_EQ(blended.pixel(0, 0), 0x00646464u);
  // 254 of 255: red becomes q(255 * 254) = 254 over q(100 * 1) = 0.
  EXPECT_EQ(blended.pixel(1, 0), 0x00fe0000u);
}

TEST(RectPipeline, LightModesChangeOnlyTheLightPlane) {
  // The channels 0x20, 0x40 and 0x80 lie below, at and above the light's 0x40, so even a
  // per-channel maximum changes one of them.
  const bitmap source = filled_with(2, 2, 0x00204080);
  for (const auto mode : {blend_mode::light_add, blend_mode::light_max, blend_mode::light_subtract,
                          blend_mode::light_blend}) {
    bitmap target = filled_with(4, 4, 0x00646464);
    set_light(target, 0x00404040);
    render_options options;
    options.blend_mode = mode;
    target.draw_bitmap(source, rect<int>{1, 1, 3, 3}, rect<int>{0, 0, 2, 2}, options);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(target.pixel(x, y), 0x00646464u);
    // Pixel 0, 0 lies outside the destination, pixel 1, 1 is its first pixel. Exact light values
    // are left to the comparison with the model below.
    EXPECT_EQ(target.light_pixel(0, 0), 0x00404040u);
    EXPECT_NE(target.light_pixel(1, 1), 0x00404040u) << int(mode);
  }
}

TEST(RectPipeline, TheLightChoosesBetweenTheTransforms) {
  const bitmap source = filled_with(1, 1, 0x00ffffff);
  render_options options;
  // A white source takes on the multiply colour unchanged, so the result names the transform used:
  // red for transform 0 without light, blue for transform 1 under white light.
  options.set_transform(0, color_transform(0x00ff0000, 0, 0));
  options.set_transform(1, color_transform(0x000000ff, 0, 0));
  for (const auto& [light, expected] : {std::pair{0x00000000u, 0x00ff0000u}, std::pair{0x00ffffffu, 0x000000ffu}}) {
    bitmap target(1, 1);
    set_light(target, light);
    target.draw_bitmap(source, rect<int>{0, 0, 1, 1}, rect<int>{0, 0, 1, 1}, options);
    EXPECT_EQ(target.pixel(0, 0), expected);
  }
}

TEST(RectPipeline, ABitmapDrawnOntoItself) {
  bitmap b(4, 1);
  for (int x = 0; x < 4; ++x) b.row(0)[x] = 0x00000001u * static_cast<unsigned>(x + 1);
  // Taken before the draw, this copy must keep the old pixels when b is drawn on.
  const bitmap shared = b;
  b.draw_bitmap(b, rect<int>{0, 0, 2, 1}, rect<int>{2, 0, 4, 1}, render_options());
  EXPECT_EQ(b.pixel(0, 0), 3u);
  EXPECT_EQ(b.pixel(1, 0), 4u);
  EXPECT_EQ(shared.pixel(0, 0), 1u);
}

// Copy loops over rows that are contiguous in one plane, the destination
// before, on, after or apart from its source: each row is copied whole,
// top to bottom, from the plane as earlier rows left it.
TEST(RectPipeline, CopyLoopsOverOnePlaneKeepRowOrder) {
  // The block starts at cell 20 of 80. The offsets from -6 to 21 put the destination between cells
  // 14 and 60, inside the plane.
  constexpr int width = 5, height = 4, pixels = width * height, start = pixels;
  const int offsets[] = {-width - 1, -1, 0, 1, width, width + 2, pixels + 1};
  for (const int offset : offsets) {
    std::vector<color> plane(4 * pixels);
    // Each cell holds its own index, so a wrong result tells which cell it was read from.
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<color>(i);
    std::vector<color> expected = plane;
    for (int y = 0; y < height; ++y) {
      const auto row = expected.begin() + start + y * width;
      // The row is set aside first, so an offset of 1 does not smear within it, while later rows
      // do see what earlier ones wrote. With offset 5 each row overwrites the next one's source,
      // and cells 25 to 44 end as 20 to 24 four times over.
      const std::vector<color> source(row, row + width);
      std::copy(source.begin(), source.end(), row + offset);
    }
    const color* source = plane.data() + start;
    rect_op[0](plane.data() + start + offset, nullptr, width, source, source, width, width, height);
    EXPECT_EQ(plane, expected) << "offset " << offset;
  }
}

TEST(RectPipeline, EmptyBlitsDrawNothing) {
  const bitmap source = filled_with(2, 2, 0x00ff0000);
  bitmap target = filled_with(2, 2, 0x00646464);
  // Here the rectangles have an area but the source has no pixels; the next two calls have a good
  // source and rectangles without width or height.
  target.draw_bitmap(bitmap(), rect<int>{0, 0, 2, 2}, rect<int>{0, 0, 2, 2}, render_options());
  target.draw_bitmap(source, rect<int>{1, 0, 1, 2}, rect<int>{1, 0, 1, 2}, render_options());
  target.draw_bitmap(source, rect<int>{0, 1, 2, 1}, rect<int>{0, 1, 2, 1}, render_options());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(target.pixel(x, y), 0x00646464u);
}

// Many seeded draws of every kind onto one bitmap, against the model. The
// recorded CRC pins the result, so any later fast path must give the very
// same bits.
TEST(RectPipeline, RandomDrawsEqualTheModel) {
  // The CRC at the end depends on the order and number of calls to this generator, so adding,
  // removing or moving one changes the expected value.
  testing::random_pixels random(15);
  constexpr int width = 37, height = 29;
  bitmap target(width, height);
  reference::planes model{width, height, std::vector<color>(width * height), std::vector<color>(width * height)};
  // The planes must exist before the loop writes their cells directly.
  target.data()->ensure_pixels();
  target.data()->ensure_light();
  for (int i = 0; i < width * height; ++i) {
    model.colour[i] = target.data()->pixels.cells()[i] = random.colour();
    model.light[i] = target.data()->light.cells()[i] = random.light();
  }

  // Opaque, keyed and translucent sources.
  std::vector<bitmap> sources;
  std::vector<reference::planes> source_models;
  for (int kind = 0; kind < 3; ++kind) {
    const int w = 5 + random.below(20), h = 5 + random.below(20);
    bitmap source(w, h);
    reference::planes m{w, h, std::vector<color>(w * h), {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Kind 0 clears the transparency byte, kind 1 makes about half the pixels fully
        // transparent and the rest opaque, and kind 2 keeps the pixel as drawn, sometimes not
        // premultiplied.
        color p = random.colour();
        if (kind == 0) p &= 0x00ffffff;
        if (kind == 1) p = random.below(2) ? 0xff000000 : p & 0x00ffffff;
        m.colour[std::size_t(y) * w + x] = source.row(y)[x] = p;
      }
    sources.push_back(source);
    source_models.push_back(m);
  }

  for (int draw = 0; draw < 600; ++draw) {
    render_options options;
    options.blend_mode = static_cast<blend_mode>(random.below(8));
    options.alpha = random.alpha();
    options.set_transform(0, random.transform());
    // At least one draw in three uses equal transforms, where the light's choice makes no
    // difference.
    options.set_transform(1, random.below(3) == 0 ? options.transform(0) : random.transform());
    if (random.below(3) == 0) {
      const int x0 = random.below(width), y0 = random.below(height);
      // The added 1 lets an area be empty or reach the far edge, but not pass it: from x0 = 30, x1
      // runs from 30 to 37.
      const rect<int> area{x0, y0, x0 + random.below(width - x0 + 1), y0 + random.below(height - y0 + 1)};
      const color c = random.colour();
      target.fill_rect(c, area, options);
      reference::fill(model, c, area, options);
    } else {
      const std::size_t k = static_cast<std::size_t>(random.below(3));
      const reference::planes& m = source_models[k];
      const int sx = random.below(m.width), sy = random.below(m.height);
      const int w = random.below(std::min(m.width - sx, width) + 1), h = random.below(std::min(m.height - sy, height) + 1);
      const int dx = random.below(width - w + 1), dy = random.below(height - h + 1);
      target.draw_bitmap(sources[k], rect<int>{dx, dy, dx + w, dy + h}, rect<int>{sx, sy, sx + w, sy + h}, options);
      // An empty blit is still sent to the bitmap but not to the model, so it must change nothing.
      if (w > 0 && h > 0) reference::blit(model, m, {dx, dy}, rect<int>{sx, sy, sx + w, sy + h}, options);
    }
    // Comparing after each draw stops the test at the first one that differs, before later draws
    // cover the difference.
    ASSERT_EQ(target.data()->pixels.cells(), model.colour) << "draw " << draw;
    ASSERT_EQ(target.data()->light.cells(), model.light) << "draw " << draw;
  }

  // The model equals the target by now, so the CRC also catches a change made alike to both.
  // Colour goes in before light, and swapping them gives another value.
  boost::crc_32_type crc;
  crc.process_bytes(model.colour.data(), model.colour.size() * sizeof(color));
  crc.process_bytes(model.light.data(), model.light.size() * sizeof(color));
  EXPECT_EQ(crc.checksum(), 1256221456u);
}

}  // namespace
}  // namespace corvane::quorvellis
