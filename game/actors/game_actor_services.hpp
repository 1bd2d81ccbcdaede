// The actors' answers to what the world asks of them: one class, registered
// as "actors"; each subject defines its members in its own source file. A
// test may register a class derived from it that adds a test-only actor.
#pragma once

#include "game/world/actor_services.hpp"

namespace corvane::vantrel {

class game_actor_services : public actor_services {
 public:
  // player.cpp
  object_ptr make_player(int x, int y, int facing) override;
  void spawn_shadow(const object_ptr& player) override;
  bool is_player(const object& obj) override;
  // particle.cpp
  object_ptr create_particle(const std::string& type, int x, int y, int dx, int dy,
                             const object_ptr& attached) override;
  // bubble.cpp
  object_ptr make_bubble(int x, int y) override;
  // item_data.cpp
  std::optional<int> find_item(const std::string& name) override;
  void draw_item_icon(int x, int y, int item, int frame) override;
  // inventory.cpp: the game's one inventory
  int inventory_count(int item) override;
  bool use_item(int item) override;
  void write_inventory(serializer& out) override;
  void read_inventory(deserializer& in) override;
  void inventory_add(int item, int delta) override;
  void equip_item(int item) override;
  void equip_item_if_free(int item) override;
  void unequip_item(int item) override;
  bool item_equipped(int item) override;
  const std::string& equipped_item(int position) override;
  void new_inventory() override;
  // monster.cpp
  object_ptr create_monster(int x, int y, const std::string& type, const value& arg) override;
  object_ptr create_monster_with_id(int x, int y, int flag_id, const std::string& type, const value& arg) override;
  // corpse.cpp
  object_ptr create_corpse(int x, int y, int dx, int dy, const tile_ref& appearance, int flag_id) override;
  // inventory_object.cpp
  object_ptr create_item(int x, int y, int flag_id, const std::string& name, int count, int dx,
                         int dy) override;
  // inventory_window.cpp, shop_windows.cpp, free_item_window.cpp: over the
  // game's inventory
  void run_inventory_menu() override;
  void run_buy_menu(const std::vector<std::string>& item_names) override;
  bool run_sell_menu() override;
  void run_free_item_cheat_menu() override;
};

}  // namespace corvane::vantrel
