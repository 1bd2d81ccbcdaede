/*
 * Checks which tile draws a creature issues for its layers by comparing recorded calls instead of
 * pixels. The expected calls come from drawing the same tile directly under the same recorder, so
 * both sides pass through the same tile code and only the creature's choices can differ. A test
 * builds a creature from layers, sets its status, radiance or facing, and compares the two lists,
 * in which order counts. Positions and sizes are in 1/256 pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_fixture.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "support/bitmap_region_recorder.hpp"

namespace corvane::vantrel {
namespace {

using testing::layer_of;
using testing::make_creature;

// What one draw_bitmap_region call asked for, without the picture's pixels.
struct draw {
  // The position is where the draw goes on the screen; src_x and src_y are where it starts in the
  // picture.
  int x, y, src_x, src_y, width, height, flags, alpha;
  quorvellis::color multiply, grey, add;
  int picture_width;
  // Compares all members, so a field added here takes part in every check at once.
  bool operator==(const draw&) const = default;
};

// The colours are printed in hexadecimal. std::hex stays in force on the stream, so std::dec has
// to come before the picture's width.
std::ostream& operator<<(std::ostream& os, const draw& d) {
  return os << "at (" << d.x << ", " << d.y << ") part (" << d.src_x << ", " << d.src_y << ", " << d.width << ", "
            << d.height << ") flags " << d.flags << " alpha " << d.alpha << std::hex << " colours " << d.multiply
            << " " << d.grey << " " << d.add << std::dec << " picture " << d.picture_width;
}

// The recorder has to exist before the action runs, and the calls are copied out before it is
// destroyed.
template <typename Draw>
std::vector<draw> recorded(Draw action) {
  testing::bitmap_region_recorder recorder;
  action();
  std::vector<draw> out;
  for (const bitmap_region_call& c : recorder.calls)
    out.push_back({c.dst_x, c.dst_y, c.src_x, c.src_y, c.width, c.height, c.flags, c.alpha, c.multiply, c.grey,
                   c.add, c.bitmap.size().x});
  return out;
}

// The tile drawn straight, as the creature should have drawn it.
std::vector<draw> straight(const tile_ref& tile, int x, int y, int flags, int alpha = 255) {
  return recorded([&] {
    // The margin is the total added to a side, not the amount at each edge: a 16-pixel tile
    // becomes 16 + 32 = 48 pixels wide.
    const int glow = (flags & tile_color_mode_mask) == tile_glow_mode ? tile_glow_margin : 0;
    const int w = (tile.tile()->set().tile_width() + glow) * 256, h = (tile.tile()->set().tile_height() + glow) * 256;
    tile.draw_fixed(x, y, 0, flags, 0, 0, w, h, alpha);
  });
}

// Any status, as a saved game can bring it back.
void set_status(testing::test_creature& c, int kind, int timer) {
  std::string stream;
  {
    // The inner scope ends the serializer before the stream is read.
    serializer out(stream, "test");
    out.write_int(c.x()).write_int(c.y()).write_int(c.flag_id()).write_int(kind).write_int(timer).write_int(c.radiance());
  }
  deserializer in(stream, "test");
  c.deserialize(in);
}

class CreatureDrawing : public testing::CreatureTest {
 protected:
  // The view stands 4 pixels right and 2 down, so a creature drawn at (1024, 512) lands at (0, 0)
  // on the screen.
  const frame_view view{1024, 512, 0, 0};
};

struct tint_case {
  int kind;
  int code;  // -1: the layer's own look
};

// Both layers use the same tile, but only the first takes effects, so the expected list is one
// tinted draw and then one plain one. Physical, drowning and the two kinds outside the table's
// named ones leave both plain; acid and gas share look 3.
TEST_F(CreatureDrawing, TheStatusTintsOnlyLayersWithEffects) {
  const auto c = make_creature(100, 50, {layer_of("creature16", 0, 0, 0, true), layer_of("creature16", 0, 0, 0, false)});
  const tile_ref& tile = c->layers[0].tile;
  for (const tint_case& t : std::vector<tint_case>{{damage_cold, 1},
                                                   {damage_electrical, 7},
                                                   {damage_light, 4},
                                                   {damage_physical, -1},
                                                   {damage_drowning, -1},
                                                   {damage_acid, 3},
                                                   {damage_fire, 2},
                                                   {damage_dark, 5},
                                                   {damage_gas, 3},
                                                   {-1, -1},
                                                   {9, -1}}) {
    set_status(*c, t.kind, 5);
    // 3000 - 1024 = 1976 is not a whole number of pixels, so this also checks that the fraction
    // reaches the draw unrounded.
    std::vector<draw> expected = straight(tile, 3000 - 1024, 4000 - 512, t.code < 0 ? 0 : t.code);
    const std::vector<draw> plain = straight(tile, 3000 - 1024, 4000 - 512, 0);
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(recorded([&] { c->draw_subpixel(view, 3000, 4000); }), expected) << t.kind;
  }
  // Once the timer has run out, no tint.
  set_status(*c, damage_fire, 0);
  const std::vector<draw> plain = straight(tile, 0, 0, 0);
  EXPECT_EQ(recorded([&] { c->draw_subpixel(view, 1024, 512); }), (std::vector<draw>{plain[0], plain[0]}));
}

TEST_F(CreatureDrawing, FacingLeftMirrorsTheLayerAcrossTheSprite) {
  // A 16-pixel tile at offset 0 in a 32-pixel sprite lands 16 pixels right.
  const auto c = make_creature(100, 50, {layer_of("creature16", 0, 0, 3)});
  const tile_ref& tile = c->layers[0].tile;
  EXPECT_EQ(recorded([&] { c->draw_subpixel(view, 1024, 512); }), straight(tile, 0, 3 * 256, 0));
  c->right = false;
  EXPECT_EQ(recorded([&] { c->draw_subpixel(view, 1024, 512); }), straight(tile, 16 * 256, 3 * 256, tile_mirror_x));
  // The offset counts from the mirrored sprite's right edge.
  c->layers[0].x_offset = 4;
  // The sprite is 32 pixels wide and the tile 16, so an offset of 4 gives 32 - 16 - 4 = 12. The
  // vertical offset of 3 is the same for both facings.
  EXPECT_EQ(recorded([&] { c->draw_subpixel(view, 1024, 512); }), straight(tile, 12 * 256, 3 * 256, tile_mirror_x));
}

// The glow is drawn right after its own layer and before the next one, so the expected order is
// tinted tile, glow, plain tile. The layer without effects gets no glow.
TEST_F(CreatureDrawing, TheAuraGlowsAroundLayersWithEffects) {
  const auto c = make_creature(100, 50, {layer_of("creature16", 0, 0, 0, true), layer_of("creature16", 0, 0, 0, false)});
  const tile_ref& tile = c->layers[0].tile;
  c->set_radiance(10);
  c->apply_effect(damage_cold, 5);
  std::vector<draw> expected = straight(tile, 0, 0, 1);
  // The glow: mode 6 in place of the tint, 16 pixels up and left, 32
  // pixels larger, opacity twice the radiance.
  const std::vector<draw> glow = straight(tile, -4096, -4096, tile_glow_mode, 20);
  const std::vector<draw> plain = straight(tile, 0, 0, 0);
  expected.insert(expected.end(), glow.begin(), glow.end());
  expected.insert(expected.end(), plain.begin(), plain.end());
  const std::vector<draw> drawn = recorded([&] { c->draw_subpixel(view, 1024, 512); });
  EXPECT_EQ(drawn, expected);
  // Fatal on failure, because the lines below read drawn[1].
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].width, 48 * 256);
  EXPECT_EQ(drawn[1].alpha, 20);
  EXPECT_GT(drawn[1].picture_width, 16);  // the glow picture, not the tile's own
  // Opacity stops at 255; facing left the glow is mirrored as well.
  c->set_radiance(200);
  c->right = false;
  const std::vector<draw> left = recorded([&] { c->draw_subpixel(view, 1024, 512); });
  ASSERT_EQ(left.size(), 3u);
  // Twice 200 is 400, cut to 255. Mirroring moves the tile to 16 pixels and the glow starts 16
  // pixels further left, so its x comes to 0.
  EXPECT_EQ(left[1], straight(tile, 16 * 256 - 4096, -4096, tile_glow_mode | tile_mirror_x, 255)[0]);
}

}  // namespace
}  // namespace corvane::vantrel
