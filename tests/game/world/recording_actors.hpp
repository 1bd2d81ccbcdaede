// The actors' operations as the world tests see them: a double registered
// for the whole test program, recording what the world asks.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/world/actor_services.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

class recording_actors : public actor_services {
 public:
  object_ptr make_player(int x, int y, int facing) override;
  void spawn_shadow(const object_ptr& player) override;
  std::optional<int> find_item(const std::string& name) override;
  int inventory_count(int item) override { return counts[item]; }
  bool use_item(int item) override {
    used.push_back(item);
    return true;
  }
  // Types outside particle_types throw as the particle data does.
  object_ptr create_particle(const std::string& type, int x, int y, int dx, int dy,
                             const object_ptr& attached) override;
  object_ptr make_bubble(int x, int y) override;
  // The inventory as counts by item name; reading throws
  // std::runtime_error "Unknown item: <name>" for a name not in items.
  void write_inventory(serializer& out) override;
  void read_inventory(deserializer& in) override;
  // Objects of test_player are the heroine.
  bool is_player(const object& obj) override;
  // From equipped_names by position, and equipped by index.
  const std::string& equipped_item(int position) override;
  bool item_equipped(int item) override { return equipped.count(item) != 0; }
  // Recorded in calls: "icon x y item time", "inventory menu", "free item
  // menu".
  void draw_item_icon(int x, int y, int item, int time) override;
  void run_inventory_menu() override {
    calls.push_back("inventory menu");
    if (inventory_window) inventory_window();
  }
  void run_free_item_cheat_menu() override { calls.push_back("free item menu"); }

  // Each creation is recorded in calls with its arguments ("create_monster
  // x y type arg", "create_monster_with_id x y flag type arg",
  // "create_corpse x y dx dy tileset index flags flag", "create_item x y flag
  // name count dx dy") and makes a box at pixel (x, y) without a flag id,
  // kept in made. create_item throws as the item data does for a name not
  // in items.
  object_ptr create_monster(int x, int y, const std::string& type, const value& arg) override;
  object_ptr create_monster_with_id(int x, int y, int flag_id, const std::string& type,
                                    const value& arg) override;
  object_ptr create_corpse(int x, int y, int dx, int dy, const tile_ref& appearance, int flag_id) override;
  object_ptr create_item(int x, int y, int flag_id, const std::string& name, int count, int dx,
                         int dy) override;

  // The inventory as counts and equipped; each change is also recorded in
  // calls ("add item delta", "equip item", "equip_if_free item",
  // "unequip item"). equip_item_if_free equips only while slots_free.
  void inventory_add(int item, int delta) override;
  // Empties counts and equipped; recorded as "new inventory".
  void new_inventory() override;
  void equip_item(int item) override;
  void equip_item_if_free(int item) override;
  void unequip_item(int item) override;
  // "buy name..." recorded; "sell" recorded and sell_result returned.
  void run_buy_menu(const std::vector<std::string>& item_names) override;
  bool run_sell_menu() override;

  // Run as the inventory's own window when set.
  std::function<void()> inventory_window;

  struct particle {
    std::string type;
    int x, y, dx, dy;
    object_ptr attached;
    object_ptr made;
  };

  // What happened, in order: "player x y facing", "shadow" (with the player
  // already in the object list).
  std::vector<std::string> calls;
  std::map<std::string, int> items{{"HEALING_POTION", 0}, {"MANA_POTION", 1}};
  std::map<int, int> counts;
  std::set<int> equipped;
  bool slots_free = true;
  bool sell_result = false;
  std::vector<object_ptr> made;
  std::vector<int> used;
  std::set<std::string> particle_types{"blood", "gib", "acid_gib", "frozen_shard", "white_gib", "black_gib", "ash"};
  std::vector<particle> particles;
  // The bubbles made, each at its pixel position.
  std::vector<object_ptr> bubbles;
  std::map<std::string, int> inventory;
  std::map<int, std::string> equipped_names;
  // Runs as make_player is asked, before the player is made.
  std::function<void()> on_make_player;
};

// The heroine's stand-in for the stream tests, registered as "test_player".
class test_player : public box_entity {
 public:
  using box_entity::box_entity;
};

// The registered double.
recording_actors& actors_double();

}  // namespace corvane::vantrel::testing
