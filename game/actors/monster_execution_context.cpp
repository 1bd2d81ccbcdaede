/*
 * Answers the built-in calls a monster's script makes while one event runs. call_function passes
 * ids outside 41 to 52 on to the game's built-ins and handles drawing, the fire check and the
 * event number itself. The remaining ids need the heroine, so it looks her up and hands her to
 * ask_about_heroine, which compares her with the monster.
 */
#include "game/actors/monster_execution_context.hpp"

#include "game/actors/fire_attack.hpp"
#include "game/actors/monster.hpp"
#include "game/script/script_arguments.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/overlap.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel {

namespace {

constexpr quorvellis::color thread_colour = 0xffffff;
constexpr int thread_width = 2;

int sub(int pixels) { return wrapping_multiply(pixels, 256); }

bool inferno_burning() {
  for (const object_ptr& obj : game::all_objects())
    if (dynamic_cast<const FireAttack*>(obj.get())) return true;
  return false;
}

// The answers that ask about the heroine, for a monster and her.
value ask_about_heroine(monster_builtin id, Monster& m, const entity& her) {
  const int px = m.pixel_x(), her_x = her.pixel_x();
  // Equal positions count as her being on the left: with both at 100 this is false, and
  // face_player sets dir to 0.
  const bool she_is_right = px < her_x;
  switch (id) {
    case monster_builtin::player_is_below: {
      const int her_left = her_x - her.hot_spot_x(), left = px - m.hot_spot_x();
      const int her_top = her.pixel_y() - her.hot_spot_y(), top = m.pixel_y() - m.hot_spot_y();
      // The horizontal spans must truly overlap: with left 100 and width 32, her left edge at 132
      // gives 0.
      return her_left < left + m.width() && her_left + her.width() > left && her_top > top ? 1 : 0;
    }
    case monster_builtin::face_player:
      m.dir = she_is_right ? 1 : 0;
      return 0;
    case monster_builtin::horiz_player_dist:
      return wrapping_subtract(her_x, px);
    case monster_builtin::vert_player_dist:
      return wrapping_subtract(her.pixel_y(), m.pixel_y());
    case monster_builtin::facing_player:
      return m.dir == (she_is_right ? 1 : 0) ? 1 : 0;
    case monster_builtin::player_facing_self: {
      const auto* c = dynamic_cast<const creature*>(&her);
      const bool faces_right = c == nullptr || c->facing_right();
      // When she stands to the monster's right and faces right, both values are true and the
      // answer is 0: she looks away from it.
      return faces_right != she_is_right ? 1 : 0;
    }
    case monster_builtin::player_ducking:
      return her.height() <= 32 ? 1 : 0;
    case monster_builtin::intersects_player:
      return overlaps(m, her) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace

// The counted reference keeps the monster alive for the whole run, even if its script removes it
// from the world.
MonsterExecutionContext::MonsterExecutionContext(Monster& m, value arg, int a, int b, const frame_view* v)
    : GenericExecutionContext(object_ptr(&m), std::move(arg)), monster(&m), event_a(a), event_b(b) {
  if (v) view = *v;
}

value MonsterExecutionContext::call_function(int id, const std::vector<value>& args) {
  if (id < first_monster_builtin || id >= monster_builtin_end) return GenericExecutionContext::call_function(id, args);
  const auto builtin = static_cast<monster_builtin>(id);
  switch (builtin) {
    case monster_builtin::draw_bar:
      game::fill_rect_in_water(view, wrapping_add(event_a, sub(int_argument(args, 0))),
                               wrapping_add(event_b, sub(int_argument(args, 1))), sub(int_argument(args, 2)),
                               sub(int_argument(args, 3)), static_cast<quorvellis::color>(int_argument(args, 4)));
      return 0;
    case monster_builtin::draw_thread: {
      // The thread runs from a fixed height down to the sprite's top: argument 40 and hot spot 16
      // give top 6144, so with event_b 10240 it is 4096 long, which is 16 pixels.
      const int top = sub(wrapping_subtract(int_argument(args, 0), monster->sprite_hot_spot_y()));
      // A sprite 32 wide gives offset 15, which centres the two-pixel thread on columns 15 and 16.
      const int x = wrapping_add(event_a, sub(monster->sprite_width() / 2 - 1));
      game::fill_rect_in_water(view, x, top, sub(thread_width), wrapping_subtract(event_b, top), thread_colour);
      return 0;
    }
    case monster_builtin::there_is_no_inferno:
      return inferno_burning() ? 0 : 1;
    case monster_builtin::event:
      return event_a;
    default: {
      const entity* her = game::player_entity();
      return her ? ask_about_heroine(builtin, *monster, *her) : value(0);
    }
  }
}

}  // namespace corvane::vantrel
