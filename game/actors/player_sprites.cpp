// How the heroine looks: a sprite row per pose from her young or grown
// sprite set, a column for the spell state, the charge glow and the fire
// beam over it, and where in the frame her spells leave from.
#include <array>

#include "game/actors/magic_cross.hpp"
#include "game/actors/player.hpp"
#include "game/ui/tile_draw_flags.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel {

namespace {

// One row of a sprite set: its tile set and, per aim (ahead, up, down),
// the tile for each spell column (idle, charging, casting start, casting).
struct player_animation {
  const char* tileset;
  std::array<int, 12> frames;
};

struct player_sprite_set {
  int width;
  int height;
  std::array<player_animation, player_pose::count> rows;
};

const std::array<player_sprite_set, 2> sprite_sets{{
    {32,
     48,
     {{{"young_ilvar_stand", {8, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}},
       {"young_ilvar_walk", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}},
       {"young_ilvar_down", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}},
       {"young_ilvar_up", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}},
       {"young_ilvar_jump", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}},
       {"young_ilvar_fall", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}},
       {"young_ilvar_stand", {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}},
       {"young_ilvar_crouch", {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
       {"young_ilvar_crouch", {6, 7, 7, 7, 6, 7, 7, 7, 6, 7, 7, 7}},
       {"young_ilvar_crouch", {4, 5, 5, 5, 4, 5, 5, 5, 4, 5, 5, 5}},
       {"young_ilvar_land", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}}}}},
    {32,
     56,
     {{{"doziz_ilvar_stand", {8, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}},
       {"doziz_ilvar_walk", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}},
       {"doziz_ilvar_down", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}},
       {"doziz_ilvar_up", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}},
       {"doziz_ilvar_jump", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
       {"doziz_ilvar_fall", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
       {"doziz_ilvar_stand", {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}},
       {"doziz_ilvar_crouch", {0, 3, 6, 7, 0, 3, 6, 7, 0, 3, 6, 7}},
       {"doziz_ilvar_crouch", {2, 5, 5, 5, 2, 5, 5, 5, 2, 5, 5, 5}},
       {"doziz_ilvar_crouch", {1, 4, 4, 4, 1, 4, 4, 4, 1, 4, 4, 4}},
       {"doziz_ilvar_land", {0, 1, 2, 2, 3, 4, 5, 5, 0, 1, 2, 2}}}}},
}};

struct frame_point {
  int x, y;
};

// Launch points of one pose group: idle, then while casting per aim group
// (up, down, other) for the first 4 ticks and after them.
struct launch_points {
  frame_point idle;
  std::array<std::array<frame_point, 2>, 3> casting;
};

// Each aim group's point for the first 4 ticks of a cast and after them.
constexpr launch_points points(frame_point idle, frame_point up_early, frame_point up_late, frame_point down_early,
                               frame_point down_late, frame_point other_early, frame_point other_late) {
  return {idle, {{{up_early, up_late}, {down_early, down_late}, {other_early, other_late}}}};
}

// Per chapter group, per pose group (poses 1-3, 4-5, 7-9, 10, 0 and 6).
constexpr std::array<std::array<launch_points, 5>, 2> launch_table{{
    {{points({19, 47}, {28, 15}, {28, 15}, {48, 36}, {48, 36}, {48, 36}, {48, 36}),
      points({17, 46}, {28, 26}, {29, 15}, {25, 47}, {25, 47}, {25, 47}, {48, 35}),
      points({28, 53}, {46, 59}, {61, 52}, {46, 59}, {61, 52}, {46, 59}, {61, 52}),
      points({17, 51}, {29, 20}, {29, 20}, {48, 40}, {48, 40}, {48, 40}, {48, 40}),
      points({17, 49}, {29, 17}, {29, 17}, {31, 43}, {49, 38}, {31, 43}, {49, 38})}},
    {{points({40, 38}, {28, 5}, {28, 5}, {51, 26}, {51, 26}, {51, 26}, {51, 26}),
      points({39, 38}, {33, 14}, {28, 7}, {46, 36}, {32, 48}, {42, 32}, {50, 26}),
      points({45, 59}, {49, 52}, {58, 45}, {49, 52}, {58, 45}, {49, 52}, {58, 45}),
      points({39, 44}, {51, 34}, {51, 34}, {51, 34}, {51, 34}, {51, 34}, {51, 34}),
      points({39, 39}, {33, 13}, {28, 6}, {42, 32}, {50, 28}, {42, 32}, {50, 28})}},
}};

std::size_t pose_group(int pose) {
  switch (pose) {
    case player_pose::walking:
    case player_pose::walking_downhill:
    case player_pose::walking_uphill:
      return 0;
    case player_pose::rising:
    case player_pose::falling:
      return 1;
    case player_pose::crouched:
    case player_pose::rising_from_crouch:
    case player_pose::crouching:
      return 2;
    case player_pose::hard_landing:
      return 3;
    default:
      return 4;
  }
}

// The sprite layers sit this far up in pose 7, where the frame's hot spot
// is 32 pixels lower.
int layer_offset(int pose) { return pose == player_pose::crouched ? -32 : 0; }

constexpr int crouched_height = 32;
// Above her position: 48 pixels to the feet in every pose.
constexpr int position_above_feet = 48;

}  // namespace

// The chapter is asked once: the collision paths ask for the whole box
// many times a tick.
box_geometry Player::geometry() const {
  const player_sprite_set& set = sprite_sets[grown() ? 1 : 0];
  const int height = pose == player_pose::crouched ? crouched_height : set.height;
  return {set.width / 2, height - position_above_feet, set.width, height, corner_cut()};
}

int Player::width() const { return geometry().width; }

int Player::height() const { return geometry().height; }

int Player::hot_spot_y() const { return geometry().hot_y; }

int Player::launch_point(bool want_x) const {
  const launch_points& points = launch_table[grown() ? 1 : 0][pose_group(pose)];
  frame_point p = points.idle;
  if (cast_mode == cast_mode::casting) {
    const std::size_t aim_group = aim == player_aim::up ? 0 : aim == player_aim::down ? 1 : 2;
    p = points.casting[aim_group][cast_timer > 4 ? 1 : 0];
  }
  return want_x ? p.x : p.y;
}

int Player::launch_world_x() const {
  const int from_centre = launch_x() - sprite_size / 2;
  return pixel_x() + (facing_right() ? from_centre : -from_centre);
}

int Player::launch_world_y() const { return pixel_y() + launch_y() - 16; }

std::vector<sprite_layer> Player::appearance() const {
  const player_sprite_set& set = sprite_sets[grown() ? 1 : 0];
  const player_animation& row = set.rows[static_cast<std::size_t>(pose)];
  int column = 0;
  if (cast_mode == cast_mode::charging || cast_mode == cast_mode::charged)
    column = 1;
  else if (cast_mode == cast_mode::casting)
    column = cast_timer < 4 ? 2 : 3;
  int flags = game::game_variable("player_stealth") != 0 ? tile_translucent_b : 0;
  if (game::game_variable("player_power") != 0) flags |= tile_color_mode_mask;
  const int offset = layer_offset(pose);
  sprite_layer body;
  body.tile = tile_ref(row.tileset, row.frames[static_cast<std::size_t>((aim % 3) * 4 + column)], flags);
  body.y_offset = offset;
  body.frame = pose == player_pose::rising_from_crouch || pose == player_pose::crouching ? pose_timer
                                                                                        : game::frame_counter();
  body.effects = true;
  std::vector<sprite_layer> layers{body};
  if (cast_mode == cast_mode::charging || cast_mode == cast_mode::charged ||
      (cast_mode == cast_mode::casting && cast_timer <= 4))
    add_charge_layer(layers, launch_x() - 16, offset + launch_y() - 16);
  if (cast_mode == cast_mode::casting && spell == spell_kind::fire_beam && !head_in_water())
    add_fire_beam_layers(layers, launch_x(), offset + launch_y());
  return layers;
}

void Player::draw_subpixel(const frame_view& view, int x, int y) {
  // The level is drawn mono during "player_phase"; she keeps her colours.
  const tile_flags_override own_colours(0);
  creature::draw_subpixel(view, x, y);
  if (magic_cross_shown()) draw_magic_cross(view, x, y);
}

}  // namespace corvane::vantrel
