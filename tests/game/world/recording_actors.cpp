#include "recording_actors.hpp"

#include <algorithm>
#include <stdexcept>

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

object_ptr recording_actors::create_particle(const std::string& type, int x, int y, int dx, int dy,
                                             const object_ptr& attached) {
  if (particle_types.count(type) == 0) throw std::runtime_error("Illegal particle type: '" + type + "'");
  const object_ptr made(make_box(x, y, 1, 1));
  particles.push_back({type, x, y, dx, dy, attached, made});
  return made;
}

object_ptr recording_actors::make_bubble(int x, int y) {
  bubbles.push_back(object_ptr(make_box(x, y, 1, 1)));
  return bubbles.back();
}

recording_actors& actors_double() { return dynamic_cast<recording_actors&>(actors()); }

}  // namespace corvane::vantrel::testing
