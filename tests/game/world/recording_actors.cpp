/*
 * Answers the world's actor requests during tests and keeps a trace of them, so a test can check
 * what was asked and in what order. The registration object, built at static initialisation,
 * supplies the instance that tests reach through actors_double. Many operations append a line to
 * calls, while particles and bubbles go to lists of their own. Inventory changes also update
 * counts and equipped, but the stream functions work on a separate map keyed by item name.
 */
#include "recording_actors.hpp"

#include <algorithm>
#include <stdexcept>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/tile_ref.hpp"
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
  // A plain box_entity, so is_player, which looks for test_player, answers false for the player
  // made here.
  return object_ptr(new box_entity(x, y));
}

void recording_actors::spawn_shadow(const object_ptr& player) {
  const auto& objects = game::object_list();
  // The player must already be in the object list and also be game::player(). If either is missing
  // the trace says "shadow too early", so a wrong order shows up in the compared calls.
  const bool added = std::find(objects.begin(), objects.end(), player) != objects.end();
  calls.push_back(added && game::player() == player ? "shadow" : "shadow too early");
}

std::optional<int> recording_actors::find_item(const std::string& name) {
  const auto it = items.find(name);
  // Absence needs its own value because 0 is a real index: HEALING_POTION has it.
  if (it == items.end()) return std::nullopt;
  return it->second;
}

object_ptr recording_actors::create_particle(const std::string& type, int x, int y, int dx, int dy,
                                             const object_ptr& attached) {
  // Checked before anything is stored, so a refused type leaves no entry in particles.
  if (particle_types.count(type) == 0) throw std::runtime_error("Illegal particle type: '" + type + "'");
  const object_ptr made(make_box(x, y, 1, 1));
  particles.push_back({type, x, y, dx, dy, attached, made});
  return made;
}

object_ptr recording_actors::make_bubble(int x, int y) {
  bubbles.push_back(object_ptr(make_box(x, y, 1, 1)));
  return bubbles.back();
}

namespace {

// The words joined by single spaces.
template <typename... Words>
std::string joined(const Words&... words) {
  // The separator depends on whether text is still empty, so an empty first word adds no space: ""
  // and "a" give "a", but "a" and "" give "a " with a trailing space.
  std::string text;
  ((text += (text.empty() ? "" : " ") + std::string(words)), ...);
  return text;
}

std::string text(int n) { return std::to_string(n); }

}  // namespace

object_ptr recording_actors::create_monster(int x, int y, const std::string& type, const value& arg) {
  calls.push_back(joined("create_monster", text(x), text(y), type, arg.to_string()));
  made.push_back(object_ptr(new box_entity(x, y)));
  return made.back();
}

object_ptr recording_actors::create_monster_with_id(int x, int y, int flag_id, const std::string& type,
                                                    const value& arg) {
  calls.push_back(joined("create_monster_with_id", text(x), text(y), text(flag_id), type, arg.to_string()));
  made.push_back(object_ptr(new box_entity(x, y)));
  return made.back();
}

object_ptr recording_actors::create_corpse(int x, int y, int dx, int dy, const tile_ref& appearance, int flag_id) {
  calls.push_back(joined("create_corpse", text(x), text(y), text(dx), text(dy), appearance.tileset,
                         text(appearance.index), text(appearance.flags), text(flag_id)));
  made.push_back(object_ptr(new box_entity(x, y)));
  return made.back();
}

object_ptr recording_actors::create_item(int x, int y, int flag_id, const std::string& name, int count, int dx,
                                         int dy) {
  // Thrown before the call is recorded, so a refused item leaves neither a line in calls nor a box
  // in made.
  if (items.count(name) == 0) throw std::runtime_error("Illegal item name: '" + name + "'");
  calls.push_back(joined("create_item", text(x), text(y), text(flag_id), name, text(count), text(dx), text(dy)));
  made.push_back(object_ptr(new box_entity(x, y)));
  return made.back();
}

void recording_actors::new_inventory() {
  calls.push_back("new inventory");
  counts.clear();
  equipped.clear();
}

void recording_actors::inventory_add(int item, int delta) {
  calls.push_back(joined("add", text(item), text(delta)));
  // A new item starts from 0 and nothing holds the count above it: a first delta of -1 leaves -1.
  counts[item] += delta;
}

void recording_actors::equip_item(int item) {
  calls.push_back(joined("equip", text(item)));
  equipped.insert(item);
}

void recording_actors::equip_item_if_free(int item) {
  calls.push_back(joined("equip_if_free", text(item)));
  // The request is in calls either way; only equipped tells whether it took effect.
  if (slots_free) equipped.insert(item);
}

void recording_actors::unequip_item(int item) {
  calls.push_back(joined("unequip", text(item)));
  equipped.erase(item);
}

void recording_actors::run_buy_menu(const std::vector<std::string>& item_names) {
  std::string line = "buy";
  for (const std::string& name : item_names) line += " " + name;
  calls.push_back(line);
}

bool recording_actors::run_sell_menu() {
  calls.push_back("sell");
  return sell_result;
}

// The cast is to a reference, so it throws std::bad_cast if some other implementation is
// registered.
recording_actors& actors_double() { return dynamic_cast<recording_actors&>(actors()); }

void recording_actors::write_inventory(serializer& out) {
  // The count goes first because read_inventory loops on it. The map is sorted by name, so equal
  // inventories give equal bytes.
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
    // Entries read before an unknown name stay in inventory, since it is cleared at the start and
    // filled as the stream is read.
    if (items.count(name) == 0) throw std::runtime_error("Unknown item: " + name);
    inventory[name] = count;
  }
}

const std::string& recording_actors::equipped_item(int position) {
  // Static because a reference to it is returned and has to outlive the call.
  static const std::string none;
  const auto it = equipped_names.find(position);
  return it == equipped_names.end() ? none : it->second;
}

void recording_actors::draw_item_icon(int x, int y, int item, int time) {
  calls.push_back("icon " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(item) + " " +
                  std::to_string(time));
}

bool recording_actors::is_player(const object& obj) { return dynamic_cast<const test_player*>(&obj) != nullptr; }

}  // namespace corvane::vantrel::testing
