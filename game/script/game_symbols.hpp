// The ids of the game's built-ins, the positions of their entries in the
// table that symbol_table(bool) builds; hosts dispatch on them.
#pragma once

namespace corvane::vantrel {

enum class game_builtin : int {
  arg = 0,
  rand = 1,
  abs = 2,
  player_has = 3,
  set_flag = 4,
  create_monster = 5,
  story_box = 6,
  player_receive = 7,
  player_equip = 8,
  enter_level = 9,
  min = 10,
  max = 11,
  clear_level_flags = 12,
  div_round = 13,
  save_game_state = 14,
  story_box_menu = 15,
  play_cutscene = 16,
  end_game = 17,
  mmp = 18,
  mhp = 19,
  create_corpse = 20,
  create_monster_with_id = 21,
  create_item = 22,
  player = 23,
  player_has_equipped = 24,
  open_door = 25,
  create_transfer_point = 26,
  create_boat = 27,
  create_dragon = 28,
  pow = 29,
  game_frame = 30,
  is_current_level_overland = 31,
  get_objects_in = 32,
  get_objects = 33,
  create_flying_transfer_point = 34,
  set_overlay_text = 35,
  set_room = 36,
  buy_menu = 37,
  sell_menu = 38,
  player_unequip = 39,
  log = 40,
};

// Tables that add built-ins of their own give them ids from here on.
inline constexpr int game_builtin_count = 41;

}  // namespace corvane::vantrel
