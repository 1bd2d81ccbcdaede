// A creature's sprite: its layers tinted by the status effect, mirrored when
// it faces left, and glowing while its aura burns.
#include <algorithm>
#include <array>
#include <cstdint>

#include "game/ui/tile_set.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/creature.hpp"
#include "game/world/world_range.hpp"

namespace corvane::vantrel {

namespace {

// The tile colour mode each damage type's status tints with; -1 leaves the
// layer's own (physical and drowning leave no tint).
constexpr std::array<int, 9> tint_by_kind{1, 7, 4, -1, -1, 3, 2, 5, 3};

int tinted(int flags, int kind) {
  if (kind < 0 || kind >= static_cast<int>(tint_by_kind.size())) return flags;
  const int mode = tint_by_kind[static_cast<std::size_t>(kind)];
  return mode < 0 ? flags : (flags & ~tile_color_mode_mask) | mode;
}

constexpr int glow_offset = 16 * 256;

}  // namespace

void creature::draw_subpixel(const frame_view& view, int x, int y) {
  const bool right = facing_right();
  for (const sprite_layer& layer : appearance()) {
    int flags = layer.tile.flags;
    if (layer.effects && status_timer_ != 0) flags = tinted(flags, status_kind_);
    // The offsets are a mod's, and the position may lie at the world's end.
    std::int64_t offset_x = layer.x_offset;
    if (!right) {
      const Tile* tile = layer.tile.tile();
      const int tile_width = tile ? tile->set().tile_width() : 0;
      offset_x = std::int64_t{sprite_width()} - tile_width - layer.x_offset;
      flags ^= tile_mirror_x;
    }
    const int at_x = clamped_to_int(x + offset_x * 256);
    const int at_y = clamped_to_int(y + std::int64_t{layer.y_offset} * 256);
    game::draw_tile_ref_in_water(view, layer.tile, at_x, at_y, layer.frame, flags, 255);
    if (radiance_ != 0 && layer.effects) {
      const int opacity = static_cast<int>(std::min<std::int64_t>(2 * std::int64_t{radiance_}, 255));
      game::draw_tile_ref_in_water(view, layer.tile, clamped_to_int(std::int64_t{at_x} - glow_offset),
                                   clamped_to_int(std::int64_t{at_y} - glow_offset), layer.frame,
                                   (flags & ~tile_color_mode_mask) | tile_glow_mode, opacity);
    }
  }
}

}  // namespace corvane::vantrel
