/*
 * Pins down what a tile draw hands to the bitmap layer: which picture, where, and with which
 * colours, alpha and transform bits. The fixture stores a small tile set under a name and loads
 * it; a draw through a picture number, a Tile or a tile_ref then ends as a recorded call, or as
 * none. The tests compare that record instead of a rendered screen. Loops that go through
 * only_call clear the record before drawing, because it expects exactly one entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/tile_ref.hpp"
#include "game/ui/tile_set.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "support/tile_content.hpp"

namespace corvane::vantrel {
namespace {

using content::tile_set_file;
using quorvellis::color;

// Pictures of 4 x 2 pixels, each filled with its own number, so a draw's
// bitmap tells which picture it was.
constexpr int tile_w = 4, tile_h = 2;

// Numbers start at 1 because picture numbers do: 0 draws nothing, and so does the number one past
// the last.
tile_set_file numbered_pictures(int count) {
  tile_set_file file(tile_w, tile_h);
  for (int n = 1; n <= count; ++n) file.add_filled_picture(static_cast<color>(n));
  return file;
}

// Works for the plain pictures, which are one colour throughout. The glow bitmap has colours of
// its own, so no number can be read from it.
int picture_of(const bitmap_region_call& call) { return static_cast<int>(call.bitmap.pixel(0, 0)); }

class TileDrawing : public ::testing::Test {
 protected:
  // Tiles 0 and 1 have usable frames. The others are edge cases: 2 has a blank frame (picture 0),
  // 3 has no frames, and 4 names picture 9 in a set of three. The file must be stored before
  // get_tileset asks for it by name.
  TileDrawing() {
    tile_set_file file = numbered_pictures(3);
    file.add_tile(0, {1});
    file.add_tile(1, {1, 2, 3});
    file.add_tile(2, {0});
    file.add_tile(3, {});
    file.add_tile(4, {9});
    files.put_tileset("drawing", file);
    set = get_tileset("drawing");
  }

  // The one call a draw made.
  const bitmap_region_call& only_call() {
    // A wrong count is noted and the test goes on, but an empty record throws, since front() on it
    // would be undefined behaviour. The returned reference points into the record and is good only
    // until the next clear.
    EXPECT_EQ(draws.calls.size(), 1u);
    if (draws.calls.empty()) throw std::runtime_error("nothing drawn");
    return draws.calls.front();
  }

  testing::tile_content files;
  boost::shared_ptr<TileSet> set;
  testing::bitmap_region_recorder draws;
};

struct mode_case {
  int mode;
  color multiply, grey, add;
};

class TileColourModes : public TileDrawing, public ::testing::WithParamInterface<mode_case> {};

TEST_P(TileColourModes, GiveTheirThreeColours) {
  set->draw_image(0, 0, 1, GetParam().mode, 0, 0, 256, 256, 255);
  const bitmap_region_call& call = only_call();
  EXPECT_EQ(call.multiply, GetParam().multiply);
  EXPECT_EQ(call.grey, GetParam().grey);
  EXPECT_EQ(call.add, GetParam().add);
}

// Modes 0 and 6 give the same plain colours. In modes 1 and 7 grey and add sum to white in each
// channel; for mode 1 that is c0 + 3f, 80 + 7f and 3f + c0.
INSTANTIATE_TEST_SUITE_P(AllEight, TileColourModes,
                         ::testing::Values(mode_case{0, 0xffffff, 0, 0}, mode_case{1, 0, 0xc0803f, 0x3f7fc0},
                                           mode_case{2, 0, 0x00ff00, 0xff0000}, mode_case{3, 0, 0xff0000, 0x00ff00},
                                           mode_case{4, 0, 0, 0xffffff}, mode_case{5, 0, 0, 0},
                                           mode_case{6, 0xffffff, 0, 0}, mode_case{7, 0, 0x3f3fc0, 0xc0c03f}));

// The second draw, although mirrored, carries the same pixel data as the first, so the glow bitmap
// is shared rather than rebuilt. The third has no glow mode and must get the plain 4 x 2 picture,
// so building the glow may not replace the picture in the set.
TEST_F(TileDrawing, GlowModeDrawsTheRingedPictureBuiltOnce) {
  set->draw_image(0, 0, 1, tile_glow_mode, 0, 0, 256, 256, 255);
  set->draw_image(0, 0, 1, tile_glow_mode | tile_mirror_x, 0, 0, 256, 256, 255);
  set->draw_image(0, 0, 1, 0, 0, 0, 256, 256, 255);
  ASSERT_EQ(draws.calls.size(), 3u);
  const quorvellis::bitmap& glow = draws.calls[0].bitmap;
  EXPECT_EQ(glow.size(), (quorvellis::vector2<int>{tile_w + tile_glow_margin, tile_h + tile_glow_margin}));
  EXPECT_EQ(glow.data(), draws.calls[1].bitmap.data());
  // Innermost ring beside the picture, the outermost at the corner's edge.
  EXPECT_EQ(glow.pixel(15, 16), 0x00ffffffu);
  // Column 16 is where the picture begins. The glow is transparent there, so the rings surround
  // the picture without covering it.
  EXPECT_EQ(glow.pixel(16, 16), quorvellis::transparent_color);
  EXPECT_EQ(glow.pixel(0, 16), 0xf0100000u);
  EXPECT_EQ(draws.calls[2].bitmap.size(), (quorvellis::vector2<int>{tile_w, tile_h}));
}

// Flag 0x200 stands for 64, 0x400 for 128 and both for 192, scaled by the alpha passed in over
// 255. The divisor matters: 255 * 64 / 255 is 64, where 256 would give 63. For 0x600 and 100 it is
// 19200 / 255, cut to 75.
TEST_F(TileDrawing, TranslucencyScalesAlpha) {
  const struct {
    int flags, alpha, expected;
  } cases[] = {{0, 255, 255},   {0x200, 255, 64},  {0x400, 255, 128}, {0x600, 255, 192},
               {0x200, 128, 32}, {0x600, 100, 75}, {0x400, 0, 0}};
  for (const auto& c : cases) {
    draws.calls.clear();
    set->draw_image(0, 0, 1, c.flags, 0, 0, 256, 256, c.alpha);
    EXPECT_EQ(only_call().alpha, c.expected) << std::hex << c.flags << " " << std::dec << c.alpha;
  }
}

// The order decides the colours. Mode 1 with 0x08 halves grey c0803f to 60401f and add 3f7fc0 to
// 1f3f60, then adds 004040 for 1f7fa0. With 0x10 that add becomes (930 + 7620 + 1600) / 100 = 101,
// or 0x65, and 0x20 halves it to 0x32. Taking the grey first would leave the underwater tint in
// the result.
TEST_F(TileDrawing, UnderwaterThenMonoThenDarkened) {
  const struct {
    int flags;
    color multiply, grey, add;
  } cases[] = {
      {0x08, 0x7f7f7f, 0, 0x4040},
      {0x10, 0, 0xffffff, 0},
      {0x20, 0x7f7f7f, 0, 0},
      {0x01 | 0x08, 0, 0x60401f, 0x1f7fa0},
      // Luminance (30 R + 60 G + 10 B) / 100 of the underwater colours.
      {0x01 | 0x08 | 0x10, 0, 0x464646, 0x656565},
      {0x01 | 0x08 | 0x10 | 0x20, 0, 0x232323, 0x323232},
      {0x04 | 0x10, 0, 0, 0xffffff},
  };
  for (const auto& c : cases) {
    draws.calls.clear();
    set->draw_image(0, 0, 1, c.flags, 0, 0, 256, 256, 255);
    const bitmap_region_call& call = only_call();
    EXPECT_EQ(call.multiply, c.multiply) << std::hex << c.flags;
    EXPECT_EQ(call.grey, c.grey) << std::hex << c.flags;
    EXPECT_EQ(call.add, c.add) << std::hex << c.flags;
  }
}

// 0x9c0 sets the four bits together, 1 + 2 + 4 + 8 = 15. 0x23f holds colour and translucency bits,
// which may not leak into the transform.
TEST_F(TileDrawing, MirrorTransposeAndAdditiveBecomeTransformBits) {
  const struct {
    int flags, bits;
  } cases[] = {{0x40, 1}, {0x80, 2}, {0x100, 4}, {0x800, 8}, {0x9c0, 15}, {0x23f, 0}};
  for (const auto& c : cases) {
    draws.calls.clear();
    set->draw_image(0, 0, 1, c.flags, 0, 0, 256, 256, 255);
    EXPECT_EQ(only_call().flags, c.bits) << std::hex << c.flags;
  }
}

// An inner override replaces the outer one: current() is 0x800 there, not 0x840. The OR with the
// caller's 0x80 happens at the draw. The end of an override puts back the previous value, so
// overrides have to end in reverse order, as nested scopes do.
TEST_F(TileDrawing, OverrideIsOredInAndRestoredWhenItEnds) {
  EXPECT_EQ(tile_flags_override::current(), 0);
  {
    tile_flags_override outer(0x40);
    {
      tile_flags_override inner(0x800);
      EXPECT_EQ(tile_flags_override::current(), 0x800);
      set->draw_image(0, 0, 1, 0x80, 0, 0, 256, 256, 255);
    }
    EXPECT_EQ(tile_flags_override::current(), 0x40);
    set->draw_image(0, 0, 1, 0x80, 0, 0, 256, 256, 255);
  }
  EXPECT_EQ(tile_flags_override::current(), 0);
  set->draw_image(0, 0, 1, 0x80, 0, 0, 256, 256, 255);
  ASSERT_EQ(draws.calls.size(), 3u);
  EXPECT_EQ(draws.calls[0].flags, draw_mirror_y | draw_additive);
  EXPECT_EQ(draws.calls[1].flags, draw_mirror_y | draw_mirror_x);
  EXPECT_EQ(draws.calls[2].flags, draw_mirror_y);
}

// Frame -1 becomes 4294967295, a multiple of 3, and shows picture 1; -2 leaves remainder 2 and
// shows picture 3. A signed remainder would be negative and index before the first frame.
TEST_F(TileDrawing, FramesRepeatAndTakeTheFrameUnsigned) {
  const Tile& tile = *set->tile(1);
  for (const int frame : {0, 1, 2, 7, -1, -2}) {
    draws.calls.clear();
    tile.draw(0, 0, frame, 0);
    EXPECT_EQ(picture_of(only_call()), static_cast<int>(static_cast<unsigned>(frame) % 3 + 1)) << frame;
  }
}

// For tile 3 the draw has to stop before it takes a remainder by a frame count of zero.
TEST_F(TileDrawing, BlankFramesMissingPicturesAndFramelessTilesDrawNothing) {
  for (const int index : {2, 3, 4}) set->tile(index)->draw(0, 0, 0, 0);
  set->draw_image(0, 0, 0, 0, 0, 0, 256, 256, 255);
  set->draw_image(0, 0, 4, 0, 0, 0, 256, 256, 255);
  EXPECT_TRUE(draws.calls.empty());
}

// The turning bits sit above the picture number in a frame entry, while flags and expected use the
// tile flag values 0x40, 0x80 and 0x100.
struct composition_case {
  std::uint16_t turning;
  int flags, expected;
};

class FrameComposition : public TileDrawing, public ::testing::WithParamInterface<composition_case> {};

TEST_P(FrameComposition, TurnsTheRequestedFlags) {
  // Building the set straight from the file's bytes keeps these cases out of the cache that
  // get_tileset fills by name.
  tile_set_file file = numbered_pictures(1);
  file.add_tile(0, {static_cast<std::uint16_t>(GetParam().turning | 1)});
  const TileSet turned("turned", file.bytes());
  turned.tile(0)->draw(0, 0, 0, GetParam().flags);
  // Mirror and transpose bits are what the composed flags came to.
  const int bits = only_call().flags;
  const int composed = ((bits & draw_mirror_x) ? 0x40 : 0) | ((bits & draw_mirror_y) ? 0x80 : 0) |
                       ((bits & draw_quarter_turn) ? 0x100 : 0);
  EXPECT_EQ(composed, GetParam().expected);
}

// Equal mirrors cancel, so 0x4000 with 0x80 gives 0. A quarter turn in the entry moves a requested
// mirror to the other axis: 0x8000 alone gives 0x140, and adding 0x40 flips 0x80, which makes
// 0x1c0.
INSTANTIATE_TEST_SUITE_P(
    EntryBits, FrameComposition,
    ::testing::Values(composition_case{0x8000, 0x40, 0x1c0}, composition_case{0x8000, 0x100, 0x80},
                      composition_case{0x8000, 0, 0x140}, composition_case{0x2000, 0, 0x40},
                      composition_case{0x4000, 0x80, 0}, composition_case{0x6000, 0x100, 0x1c0},
                      composition_case{0xa000, 0, 0x100}, composition_case{0xc000, 0x40, 0x140},
                      composition_case{0xe000, 0x1c0, 0x80}));

TEST_F(TileDrawing, EveryFormReachesTheCoreWithItsCoordinates) {
  const Tile& tile = *set->tile(1);
  // The trailing - is a marker worth 0x40, so this reference brings 0x840 to its draws: bits 1 + 8
  // = 9, or 11 once a draw adds 0x80.
  const tile_ref ref("drawing-", 1, 0x800);
  // Pixel forms multiply positions and sizes by 256 and fixed forms pass them on as given. The
  // product wraps at 32 bits, so x 0x1000001 arrives as 256. Alpha keeps its low byte: 0x180 is
  // 128 and 0x101 is 1. For a quarter turn the set's whole-picture forms swap width and height to
  // 512 x 1024, while the tile's whole form keeps 1024 x 512.
  const struct {
    const char* form;
    std::function<void()> draw;
    std::vector<int> expected;  // dst x, y, src x, y, w, h, alpha, transform bits, picture
  } cases[] = {
      {"set whole pixels", [&] { set->draw_image(-1, 2, 1, 0, 0x1ff); }, {-256, 512, 0, 0, 1024, 512, 255, 0, 1}},
      {"set whole pixels turned", [&] { set->draw_image(1, 0, 2, 0x100); }, {256, 0, 0, 0, 512, 1024, 255, 4, 2}},
      {"set whole fixed", [&] { set->draw_image_fixed(-3, 5, 1, 0x100, 7); }, {-3, 5, 0, 0, 512, 1024, 7, 4, 1}},
      {"set part pixels", [&] { set->draw_image_part(3, 4, 3, 0, 1, 1, 2, -1, 0x180); },
       {768, 1024, 256, 256, 512, -256, 128, 0, 3}},
      {"tile part fixed", [&] { tile.draw(10, 20, 2, 0, 1, 2, 3, 4, 200); }, {10, 20, 1, 2, 3, 4, 200, 0, 3}},
      {"tile whole pixels", [&] { tile.draw(-1, -1, 1, 0x100); }, {-256, -256, 0, 0, 1024, 512, 255, 4, 2}},
      {"tile whole fixed", [&] { tile.draw_fixed(9, 8, 0, 0, 0x2ff); }, {9, 8, 0, 0, 1024, 512, 255, 0, 1}},
      {"tile part pixels", [&] { tile.draw_part(0x1000001, 2, 0, 0, 1, 0, 2, 1); }, {256, 512, 256, 0, 512, 256, 255, 0, 1}},
      {"ref whole pixels", [&] { ref.draw(1, 1, 2, 0x80, 100); }, {256, 256, 0, 0, 1024, 512, 100, 11, 3}},
      {"ref whole fixed", [&] { ref.draw_fixed(1, 1, 1); }, {1, 1, 0, 0, 1024, 512, 255, 9, 2}},
      {"ref part fixed", [&] { ref.draw_fixed(1, 2, 0, 0, 3, 4, 5, 6, 0x101); }, {1, 2, 3, 4, 5, 6, 1, 9, 1}},
      {"ref part pixels", [&] { ref.draw_part(1, 2, 0, 0, 0, 1, 2, 1); }, {256, 512, 0, 256, 512, 256, 255, 9, 1}},
  };
  for (const auto& c : cases) {
    draws.calls.clear();
    c.draw();
    const bitmap_region_call& call = only_call();
    const std::vector<int> seen{call.dst_x, call.dst_y, call.src_x, call.src_y, call.width, call.height,
                                call.alpha, call.flags, picture_of(call)};
    EXPECT_EQ(seen, c.expected) << c.form;
  }
}

}  // namespace
}  // namespace corvane::vantrel
