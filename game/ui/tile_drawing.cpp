// Tile and picture draws: frame selection, flag composition and the colours
// handed to draw_bitmap_region.
#include <array>
#include <vector>

#include "game/ui/bitmap_drawing.hpp"
#include "game/ui/fixed_pixels.hpp"
#include "game/ui/outlined_bitmap.hpp"
#include "game/ui/tile_draw_flags.hpp"
#include "game/ui/tile_set.hpp"

namespace corvane::vantrel {

namespace {

// ORed into the flags of each image draw; tile_flags_override sets and restores it.
int override_flags = 0;

// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
int low_byte(int alpha) { return alpha & 0xff; }

struct mode_colors {
  quorvellis::color multiply, grey, add;
};

// By colour mode; mode 6 (the glow) also changes the picture drawn.
constexpr std::array<mode_colors, 8> mode_table{{
    {0xffffff, 0, 0},
    {0, 0xc0803f, 0x3f7fc0},
    {0, 0x00ff00, 0xff0000},
    {0, 0xff0000, 0x00ff00},
    {0, 0, 0xffffff},
    {0, 0, 0},
    {0xffffff, 0, 0},
    {0, 0x3f3fc0, 0xc0c03f},
}};

// Innermost ring first: white fading through yellow and red.
const std::vector<quorvellis::color> glow_rings{
    0x00ffffff, 0x10f0e0d0, 0x20e0c0a0, 0x30d0a070, 0x40c08040, 0x50b06010, 0x60a04000, 0x70902000,
    0x80800000, 0x90700000, 0xa0600000, 0xb0500000, 0xc0400000, 0xd0300000, 0xe0200000, 0xf0100000,
};

// The shift moves each channel's lowest bit into the top of the next one, and the mask clears it:
// 0xff01ff becomes 0x7f80ff, then 0x7f007f.
quorvellis::color halved(quorvellis::color c) { return (c >> 1) & 0x7f7f7f; }

// The weights add up to 100, so white stays 0xffffff; pure red gives 76, or 0x4c4c4c. The
// multiplication copies the grey value into all three channels.
quorvellis::color luminance_grey(quorvellis::color c) {
  const unsigned r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
  return ((30 * r + 60 * g + 10 * b) / 100) * 0x010101u;
}

// The pair is tested first, since either single test would also match it. Full alpha 255 becomes
// 192, 64 or 128; an alpha of 128 with tile_translucent_a alone becomes 32.
int translucent_alpha(int alpha, int flags) {
  const int both = tile_translucent_a | tile_translucent_b;
  if ((flags & both) == both) return alpha * 192 / 255;
  if (flags & tile_translucent_a) return alpha * 64 / 255;
  if (flags & tile_translucent_b) return alpha * 128 / 255;
  return alpha;
}

// Each step works on the result of the one before, so the order matters: mono greys the underwater
// tint, and darkening comes last. No channel overflows: halving leaves at most 0x7f before 0x40 is
// added, and in each mode either multiply or grey is 0 when mono sums them. Mode 0 underwater
// gives multiply 0x7f7f7f, grey 0 and add 0x004040.
mode_colors colors_for(int flags) {
  mode_colors c = mode_table[static_cast<std::size_t>(flags & tile_color_mode_mask)];
  if (flags & tile_underwater) c = {halved(c.multiply), halved(c.grey), halved(c.add) + 0x4040};
  if (flags & tile_mono) c = {0, luminance_grey(c.multiply + c.grey), luminance_grey(c.add)};
  if (flags & tile_darkened) c = {halved(c.multiply), halved(c.grey), halved(c.add)};
  return c;
}

int transform_bits(int flags) {
  return ((flags & tile_mirror_x) ? draw_mirror_x : 0) | ((flags & tile_mirror_y) ? draw_mirror_y : 0) |
         ((flags & tile_transpose) ? draw_quarter_turn : 0) | ((flags & tile_additive) ? draw_additive : 0);
}

// The draw flags a frame entry's own turning makes of the requested ones.
int composed_flags(int flags, std::uint16_t entry) {
  // A transposing entry with no requested flags gives tile_mirror_x | tile_transpose. If the
  // caller asks for tile_transpose too, the two turns combine to tile_mirror_y alone.
  const bool transposed = entry & frame_transpose;
  bool mirror_x = entry & frame_mirror_x;
  if (transposed) {
    // Exchange the two mirror flags.
    const int mirrors = flags & (tile_mirror_x | tile_mirror_y);
    flags = (flags & ~(tile_mirror_x | tile_mirror_y)) | ((mirrors & tile_mirror_x) ? tile_mirror_y : 0) |
            ((mirrors & tile_mirror_y) ? tile_mirror_x : 0);
    mirror_x = !mirror_x;
  }
  // XOR lets a mirrored entry cancel a requested mirror instead of repeating it.
  if (mirror_x) flags ^= tile_mirror_x;
  if (entry & frame_mirror_y) flags ^= tile_mirror_y;
  if (transposed) {
    // This must look at the caller's tile_transpose before the next line toggles it.
    if (flags & tile_transpose) flags ^= tile_mirror_x | tile_mirror_y;
    flags ^= tile_transpose;
  }
  return flags;
}

}  // namespace

// An inner override replaces the outer flags, it does not add to them. The saved value is right
// just as long as overrides end in reverse order.
tile_flags_override::tile_flags_override(int flags) : previous(override_flags) { override_flags = flags; }
tile_flags_override::~tile_flags_override() { override_flags = previous; }
int tile_flags_override::current() { return override_flags; }

void TileSet::draw_image(int x, int y, int image, int flags, int sx, int sy, int sw, int sh, int alpha) const {
  // Equal source and destination sizes make this the unscaled case.
  draw_image_stretched(x, y, sw, sh, image, flags, sx, sy, sw, sh, alpha);
}

void TileSet::draw_image_stretched(int x, int y, int width, int height, int image, int flags, int sx, int sy, int sw,
                                   int sh, int alpha) const {
  // Images count from 1, so 0 and numbers past the set draw nothing; the index below is one less.
  if (image < 1 || image > image_count()) return;
  // The colour mode bits are ORed as well: mode 2 under an override of 4 draws as mode 6, the
  // glow.
  flags |= override_flags;
  const std::size_t index = static_cast<std::size_t>(image) - 1;
  const bool glow = (flags & tile_color_mode_mask) == tile_glow_mode;
  const quorvellis::bitmap& picture = glow ? glow_of(index) : picture_at(index).plain;
  const mode_colors c = colors_for(flags);
  draw_bitmap_region_stretched(picture, x, y, width, height, sx, sy, sw, sh, transform_bits(flags),
                               translucent_alpha(alpha, flags), c.multiply, c.grey, c.add);
}

const quorvellis::bitmap& TileSet::glow_of(std::size_t index) const {
  picture& p = picture_at(index);
  // Built on the first glow draw and kept with the picture, so later draws reuse it.
  if (p.glow.empty()) p.glow = make_outlined_bitmap(p.plain, glow_rings);
  return p.glow;
}

void TileSet::draw_image(int x, int y, int image, int flags, int alpha) const {
  draw_image_fixed(wrapped_fixed(x), wrapped_fixed(y), image, flags, alpha);
}

void TileSet::draw_image_fixed(int x, int y, int image, int flags, int alpha) const {
  // A quarter turn exchanges the sides: a 16 x 32 tile is drawn as 32 x 16.
  const bool turned = flags & tile_transpose;
  const int w = turned ? tile_height_ : tile_width_;
  const int h = turned ? tile_width_ : tile_height_;
  draw_image(x, y, image, flags, 0, 0, wrapped_fixed(w), wrapped_fixed(h), low_byte(alpha));
}

void TileSet::draw_image_part(int x, int y, int image, int flags, int sx, int sy, int sw, int sh, int alpha) const {
  draw_image(wrapped_fixed(x), wrapped_fixed(y), image, flags, wrapped_fixed(sx), wrapped_fixed(sy), wrapped_fixed(sw), wrapped_fixed(sh),
             low_byte(alpha));
}

void Tile::draw(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha) const {
  draw_stretched(x, y, sw, sh, frame, flags, sx, sy, sw, sh, alpha);
}

void Tile::draw_stretched(int x, int y, int width, int height, int frame, int flags, int sx, int sy, int sw, int sh,
                          int alpha) const {
  // Checked before the lookup, as a tile without frames has no entry to fetch.
  if (frames_.empty()) return;
  const std::uint16_t entry = entry_at(static_cast<unsigned>(frame));
  const int image = entry & frame_picture_mask;
  if (image == 0) return;
  // The frame's own turning is worked into the caller's flags here; the process-wide override
  // joins later, in the tile set, and is not turned with them.
  set_->draw_image_stretched(x, y, width, height, image, composed_flags(flags, entry), sx, sy, sw, sh,
                             low_byte(alpha));
}

void Tile::draw(int x, int y, int frame, int flags, int alpha) const {
  draw_fixed(wrapped_fixed(x), wrapped_fixed(y), frame, flags, alpha);
}

void Tile::draw_fixed(int x, int y, int frame, int flags, int alpha) const {
  draw(x, y, frame, flags, 0, 0, wrapped_fixed(set_->tile_width()), wrapped_fixed(set_->tile_height()), low_byte(alpha));
}

void Tile::draw_part(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha) const {
  draw(wrapped_fixed(x), wrapped_fixed(y), frame, flags, wrapped_fixed(sx), wrapped_fixed(sy), wrapped_fixed(sw), wrapped_fixed(sh),
       low_byte(alpha));
}

}  // namespace corvane::vantrel
