#include "recording_actors.hpp"

#include <algorithm>

#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

namespace {

const actor_services_registration registration([]() -> actor_services* { return new recording_actors; }, "actors");

}  // namespace

object_ptr recording_actors::make_player(int x, int y, int facing) {
  calls.push_back("player " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(facing));
  return object_ptr(new box_entity(x, y));
}

void recording_actors::spawn_shadow(const object_ptr& player) {
  const auto& objects = game::object_list();
  const bool added = std::find(objects.begin(), objects.end(), player) != objects.end();
  calls.push_back(added && game::player() == player ? "shadow" : "shadow too early");
}

std::optional<int> recording_actors::find_item(const std::string& name) {
  const auto it = items.find(name);
  if (it == items.end()) return std::nullopt;
  return it->second;
}

recording_actors& actors_double() { return dynamic_cast<recording_actors&>(actors()); }

}  // namespace corvane::vantrel::testing
