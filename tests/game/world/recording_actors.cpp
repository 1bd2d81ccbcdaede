#include "recording_actors.hpp"

#include <algorithm>
#include <stdexcept>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

namespace {

const savegame_class<test_player> test_player_registration("test_player");

const actor_services_registration registration([]() -> actor_services* { return new recording_actors; }, "actors");

}  // namespace

object_ptr recording_actors::make_player(int x, int y, int facing) {
  if (on_make_player) on_make_player();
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

void recording_actors::write_inventory(serializer& out) {
  out.write_uint(static_cast<unsigned>(inventory.size()));
  for (const auto& [name, count] : inventory) out.write_string(name).write_int(count);
}

void recording_actors::read_inventory(deserializer& in) {
  inventory.clear();
  for (std::size_t n = in.read_count(); n > 0; --n) {
    std::string name;
    int count = 0;
    in.read_string(name);
    in.read_int(count);
    if (items.count(name) == 0) throw std::runtime_error("Unknown item: " + name);
    inventory[name] = count;
  }
}

std::string recording_actors::equipped_item(int position) {
  const auto it = equipped_names.find(position);
  return it == equipped_names.end() ? std::string() : it->second;
}

void recording_actors::draw_item_icon(int x, int y, int item, int time) {
  calls.push_back("icon " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(item) + " " +
                  std::to_string(time));
}

bool recording_actors::is_player(const object& obj) { return dynamic_cast<const test_player*>(&obj) != nullptr; }

}  // namespace corvane::vantrel::testing
