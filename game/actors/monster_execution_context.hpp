// The host of monster scripts: the game's built-ins, and those that ask
// about the monster and the heroine. Made fresh for every event run.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "game/world/frame_view.hpp"
#include "game/world/generic_execution_context.hpp"

namespace corvane::vantrel {

class Monster;

// Ids after the game's 41 built-ins, in the monster symbol table's order.
enum class monster_builtin : int {
  player_is_below = 41,
  face_player = 42,
  horiz_player_dist = 43,
  vert_player_dist = 44,
  facing_player = 45,
  player_facing_self = 46,
  draw_bar = 47,
  draw_thread = 48,
  there_is_no_inferno = 49,
  player_ducking = 50,
  intersects_player = 51,
  event = 52,
};
inline constexpr int first_monster_builtin = 41;
inline constexpr int monster_builtin_end = 53;

class MonsterExecutionContext : public GenericExecutionContext {
 public:
  // self is the monster; view null gives zeros.
  MonsterExecutionContext(Monster& monster, value arg, int event_a, int event_b, const frame_view* view);

  // The monster built-ins; every other id is the game's. Without a heroine
  // every built-in that asks about her answers 0 and changes nothing.
  value call_function(int id, const std::vector<value>& args) override;

  boost::intrusive_ptr<Monster> monster;
  // "draw": the sprite's top-left in 1/256 pixel; "notify": the first
  // argument; otherwise 0.
  int event_a = 0;
  int event_b = 0;
  frame_view view{};
};

}  // namespace corvane::vantrel
