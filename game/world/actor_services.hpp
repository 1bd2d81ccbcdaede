// What the world asks of the game's actors and items, which live in a
// higher library: one virtual per operation. The actors' library registers
// its implementation before main (tests register doubles the same way); the
// newest registration named "actors" is used. Until one exists every
// operation throws std::logic_error "Actor operation not available: <name>".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/script/object.hpp"
#include "game/script/value.hpp"

namespace corvane::vantrel {
class serializer;
class deserializer;
class tile_ref;
}  // namespace corvane::vantrel

namespace corvane::vantrel {

class actor_services {
 public:
  actor_services() = default;
  actor_services(const actor_services&) = delete;
  actor_services& operator=(const actor_services&) = delete;
  virtual ~actor_services() = default;

  // The heroine at pixel (x, y) with her facing direction.
  virtual object_ptr make_player(int x, int y, int facing);
  // May create and add the player's follower after she is spawned.
  virtual void spawn_shadow(const object_ptr& player);
  // The item's index in the item table; empty for a name the table lacks.
  virtual std::optional<int> find_item(const std::string& name);
  // The count the player's inventory holds of the item.
  virtual int inventory_count(int item);
  // Runs the item's "use" script; true when it was used.
  virtual bool use_item(int item);
  // A new particle of the named type at pixel (x, y) moving by (dx, dy),
  // following `attached` when it is not null; the caller adds it to the
  // world. A type the particle data lacks throws std::runtime_error
  // "Illegal particle type: '<type>'".
  virtual object_ptr create_particle(const std::string& type, int x, int y, int dx, int dy,
                                     const object_ptr& attached);
  // A rising air bubble at pixel (x, y), without a flag id; the caller adds
  // it to the world.
  virtual object_ptr make_bubble(int x, int y);
  // The player's inventory in the game-state stream; reading replaces it
  // and fails on an item name the item table lacks.
  virtual void write_inventory(serializer& out);
  virtual void read_inventory(deserializer& in);
  // Whether the object is the heroine's class (for streams too old to name
  // the player).
  virtual bool is_player(const object& obj);

  // The creations of the scripts; the caller adds each to the world.
  // A monster of the type at pixel (x, y), without a flag id or with one,
  // after its "init" event ran with arg (whose failures pass out).
  virtual object_ptr create_monster(int x, int y, const std::string& type, const value& arg);
  virtual object_ptr create_monster_with_id(int x, int y, int flag_id, const std::string& type,
                                            const value& arg);
  // A falling dead body at pixel (x, y) moving by (dx, dy).
  virtual object_ptr create_corpse(int x, int y, int dx, int dy, const tile_ref& appearance, int flag_id);
  // count of the named item lying at pixel (x, y), moving by (dx, dy); a
  // name the item data lacks throws std::runtime_error
  // "Illegal item name: '<name>'".
  virtual object_ptr create_item(int x, int y, int flag_id, const std::string& name, int count, int dx,
                                 int dy);

  // Replaces the player's inventory by a new, empty one.
  virtual void reset_inventory();
  // The player's inventory, by item index (find_item). Adds delta to the
  // count, capped at 999; a count falling to 0 or below unequips first.
  virtual void inventory_add(int item, int delta);
  // Equips the item in its position, replacing what was there.
  virtual void equip_item(int item);
  // Equips the item only when its position is free.
  virtual void equip_item_if_free(int item);
  // Unequips the item and runs its "unequip" script.
  virtual void unequip_item(int item);
  virtual bool item_equipped(int item);
  // The shop window for those items in that order, until it is closed.
  virtual void run_buy_menu(const std::vector<std::string>& item_names);
  // The selling window; false, with no window shown, when the player holds
  // nothing to sell.
  virtual bool run_sell_menu();
  // The name of the item the inventory has equipped at that position;
  // empty when none.
  virtual std::string equipped_item(int position);
  // The item's picture with its top-left corner at pixel (x, y), animated
  // by time.
  virtual void draw_item_icon(int x, int y, int item, int time);
  // The inventory window over the player's inventory, until it is closed.
  virtual void run_inventory_menu();
  // The window that hands out any item for free (a testing aid of the
  // game's).
  virtual void run_free_item_cheat_menu();
};

class actor_services_registration {
 public:
  using factory_fn = actor_services* (*)();

  // Puts the entry at the front of the list; name must outlive it.
  actor_services_registration(factory_fn factory, const char* name);
  actor_services_registration(const actor_services_registration&) = delete;
  actor_services_registration& operator=(const actor_services_registration&) = delete;

  factory_fn factory;
  const char* name;
  actor_services_registration* next;
};

// The item's index through find_item; a name the item table lacks throws
// std::runtime_error "Illegal item name: '<name>'".
int item_index(const std::string& name);

// Made on first use from the newest "actors" registration, or the throwing
// defaults when there is none; kept for the run.
actor_services& actors();

}  // namespace corvane::vantrel
