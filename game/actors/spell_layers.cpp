// What a spell adds to the heroine's sprite: the glow of the charge at the
// launch point and, while it burns, the fire beam. Written for her facing
// right; her creature draw mirrors them with her.
#include <array>

#include "game/actors/beam.hpp"
#include "game/actors/player.hpp"
#include "game/ui/tile_draw_flags.hpp"

namespace corvane::vantrel {

namespace {

// The glow's tile set per basic kind (kind mod 3).
constexpr std::array<const char*, 3> glow_sets{"ice_magic", "electric_magic", "fire_magic"};

sprite_layer spell_layer(const char* tileset, int tile, int flags, int x, int y, int frame) {
  sprite_layer layer;
  layer.tile = tile_ref(tileset, tile, flags);
  layer.x_offset = x;
  layer.y_offset = y;
  layer.frame = frame;
  return layer;
}

}  // namespace

void Player::add_charge_layer(std::vector<sprite_layer>& layers, int x, int y) const {
  const bool charging = cast_mode == cast_mode::charging;
  if (spell == spell_kind::shadow) {
    layers.push_back(spell_layer("shadow_magic", charging ? 0 : 1, 0, x, y, cast_timer));
    return;
  }
  const int tile = charging ? 0 : spell == spell_kind::ice ? 1 : 2;
  layers.push_back(spell_layer(glow_sets[static_cast<std::size_t>(spell % 3)], tile, 0, x, y, cast_timer));
}

void Player::add_fire_beam_layers(std::vector<sprite_layer>& layers, int x, int y) const {
  const std::vector<int> pieces = beam_piece_offsets(beam_length);
  if (aim == player_aim::up) {
    layers.push_back(spell_layer("fire_magic", 4, tile_mirror_y, x - 16, y, cast_timer));
    for (const int k : pieces) layers.push_back(spell_layer("fire_beam", 1, 0, x - 8, y - beam_length + k, cast_timer));
  } else if (aim == player_aim::down) {
    layers.push_back(spell_layer("fire_magic", 4, 0, x - 16, y - 32, cast_timer));
    for (const int k : pieces) layers.push_back(spell_layer("fire_beam", 1, 0, x - 8, y + k, cast_timer));
  } else {
    layers.push_back(spell_layer("fire_magic", 3, 0, x - 32, y - 16, cast_timer));
    for (const int k : pieces) layers.push_back(spell_layer("fire_beam", 0, 0, x + k, y - 8, cast_timer));
  }
}

}  // namespace corvane::vantrel
