// Running a monster's event scripts, and the state machine that moves it
// between descriptions.
#include <exception>

#include "game/actors/monster.hpp"
#include "game/actors/monster_execution_context.hpp"
#include "game/script/scripting_error.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

bool MonsterStateDesc::run_event(Monster& monster, int event, const value& arg, int a, int b,
                                 const frame_view* view) const {
  const code_block& handler = handlers.at(static_cast<std::size_t>(event));
  if (!handler.code) return false;
  MonsterExecutionContext context(monster, arg, a, b, view);
  try {
    handler.execute(context, {});
  } catch (const logged_refusal&) {
    // Logged once where it was raised: a monster that keeps creating meets
    // it on every tick.
  } catch (const std::exception& e) {
    error_log("Exception in monster '%s' event '%s': %s", monster.type().name, event, e.what());
  }
  return true;
}

void MonsterStateDesc::transition(const MonsterStateDesc& to, Monster& monster) const {
  if (this == &to) return;
  if (to.depth < depth) {
    run_event(monster, event_leave_state, 0, 0, 0, nullptr);
    parent->transition(to, monster);
  } else if (depth < to.depth) {
    transition(*to.parent, monster);
    to.run_event(monster, event_enter_state, 0, 0, 0, nullptr);
  } else {
    run_event(monster, event_leave_state, 0, 0, 0, nullptr);
    parent->transition(*to.parent, monster);
    to.run_event(monster, event_enter_state, 0, 0, 0, nullptr);
  }
}

bool Monster::fire_event(int event, const value& arg, int a, int b, const frame_view* view) {
  return desc().run_event(*this, event, arg, a, b, view);
}

void Monster::set_state(int v) {
  if (v == state_) return;
  const int next = v & (monster_state_count - 1);
  // The leave and enter handlers see the old state; one that keeps
  // switching back and forth is ended by the script depth limit.
  desc().transition(*type_->states[static_cast<std::size_t>(next)], *this);
  state_ = next;
  collision_changed();
  frame = 0;
}

}  // namespace corvane::vantrel
