// The player's arrival, the items she uses, and the end of a running game.
#include "game/world/actor_services.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel::game {

void spawn_player(int x, int y, int facing) {
  const object_ptr p = actors().make_player(x, y, facing);
  set_player(p);
  add_object(p);
  actors().spawn_shadow(p);
}

void use_item_if_owned(const std::string& item_name) {
  // A hotkey whose item the table lacks does nothing, rather than end the
  // game with a lookup failure.
  const std::optional<int> item = actors().find_item(item_name);
  if (item && actors().inventory_count(*item) != 0) actors().use_item(*item);
}

void end_session() {
  state& s = current();
  s.snapshot.clear();
  clear_objects();
  set_player(nullptr);
  s.game_ended = true;
  // The next game logs its first refused object.
  log_next_object_refusal();
}

bool session_running() { return player() && !current().game_ended; }

}  // namespace corvane::vantrel::game
