/*
 * Supplies the throwing defaults of the actor operations and picks the implementation that the
 * rest of the program reaches through actors(). Registrations link themselves into a list as they
 * are constructed; the first call of actors() searches that list, builds the services and keeps
 * them. A registration must therefore be made before that first call to have an effect.
 */
#include "game/world/actor_services.hpp"

#include <memory>
#include <stdexcept>

#include "util/registration_list.hpp"

namespace corvane::vantrel {

namespace {

// Constant-initialised, so registrations made before main find it ready.
actor_services_registration* list_head = nullptr;

// Being noreturn, it lets the defaults that return a value end without a return statement.
[[noreturn]] void unavailable(const char* operation) {
  throw std::logic_error(std::string("Actor operation not available: ") + operation);
}

}  // namespace

// This and the defaults below are ordinary virtuals, not pure ones, so an implementation may
// override just the operations it needs; calling one of the others throws with its name.
object_ptr actor_services::make_player(int, int, int) { unavailable("make_player"); }

void actor_services::spawn_shadow(const object_ptr&) { unavailable("spawn_shadow"); }

std::optional<int> actor_services::find_item(const std::string&) { unavailable("find_item"); }

int actor_services::inventory_count(int) { unavailable("inventory_count"); }

bool actor_services::use_item(int) { unavailable("use_item"); }

object_ptr actor_services::create_particle(const std::string&, int, int, int, int, const object_ptr&) {
  unavailable("create_particle");
}

object_ptr actor_services::make_bubble(int, int) { unavailable("make_bubble"); }

void actor_services::write_inventory(serializer&) { unavailable("write_inventory"); }

void actor_services::read_inventory(deserializer&) { unavailable("read_inventory"); }

bool actor_services::is_player(const object&) { unavailable("is_player"); }

object_ptr actor_services::create_monster(int, int, const std::string&, const value&) {
  unavailable("create_monster");
}

object_ptr actor_services::create_monster_with_id(int, int, int, const std::string&, const value&) {
  unavailable("create_monster_with_id");
}

object_ptr actor_services::create_corpse(int, int, int, int, const tile_ref&, int) {
  unavailable("create_corpse");
}

object_ptr actor_services::create_item(int, int, int, const std::string&, int, int, int) {
  unavailable("create_item");
}

void actor_services::reset_inventory() { unavailable("reset_inventory"); }

void actor_services::inventory_add(int, int) { unavailable("inventory_add"); }

void actor_services::equip_item(int) { unavailable("equip_item"); }

void actor_services::equip_item_if_free(int) { unavailable("equip_item_if_free"); }

void actor_services::unequip_item(int) { unavailable("unequip_item"); }

bool actor_services::item_equipped(int) { unavailable("item_equipped"); }

void actor_services::run_buy_menu(const std::vector<std::string>&) { unavailable("run_buy_menu"); }

bool actor_services::run_sell_menu() { unavailable("run_sell_menu"); }

std::string actor_services::equipped_item(int) { unavailable("equipped_item"); }

void actor_services::draw_item_icon(int, int, int, int) { unavailable("draw_item_icon"); }

void actor_services::run_inventory_menu() { unavailable("run_inventory_menu"); }

void actor_services::run_free_item_cheat_menu() { unavailable("run_free_item_cheat_menu"); }

// next takes the old head before the body replaces it, so registering A and then B gives the list
// B, A. The list holds the entry's own address and nothing unlinks it, so an entry must live as
// long as the list is searched.
actor_services_registration::actor_services_registration(factory_fn factory, const char* name)
    : factory(factory), name(name), next(list_head) {
  list_head = this;
}

int item_index(const std::string& name) {
  const std::optional<int> item = actors().find_item(name);
  // Tests for an empty optional, not for zero, because index 0 is a valid result.
  if (!item) throw std::runtime_error("Illegal item name: '" + name + "'");
  return *item;
}

actor_services& actors() {
  static const std::unique_ptr<actor_services> services = [] {
    const actor_services_registration* r = find_registration(list_head, "actors");
    // The unique_ptr takes ownership of what the factory returns, so a factory must hand over a
    // new object. If it throws, the static stays uninitialised and the next call tries again.
    return std::unique_ptr<actor_services>(r ? r->factory() : new actor_services);
  }();
  return *services;
}

}  // namespace corvane::vantrel
