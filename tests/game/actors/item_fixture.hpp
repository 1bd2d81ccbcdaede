// The item table every actor test of this executable shares (the table is
// read once per process, so every test that needs items uses this file),
// its icons, and a fixture with a fresh inventory and no game variables
// around each test. The item scripts record their runs in game variables:
// "$trace" gains one digit per equip or unequip script run, "$used" counts
// the potion's uses. A scroll is used up by its use, which gives false.
#pragma once

#include <string>

#include "actor_fixture.hpp"
#include "game/actors/inventory.hpp"
#include "game/script/serializer.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel::testing {

// "items16": 16 x 16 tiles 0 to 2 of one colour each, item_tile_colour;
// tile 3 has ten frames, frame k the colour item_frame_colour(k).
inline std::uint32_t item_tile_colour(int tile) {
  constexpr std::uint32_t colours[] = {0x00e0c020, 0x00d02030, 0x00b0b8d0};
  return colours[tile];
}
inline std::uint32_t item_frame_colour(int frame) { return 0x00ff4000u + static_cast<std::uint32_t>(frame) * 0x0c00; }

inline const world_content& item_content() {
  static const world_content* const files = [] {
    auto* f = new world_content;
    content::tile_set_file icons(16, 16);
    for (int tile = 0; tile < 3; ++tile)
      icons.add_tile(tile, {static_cast<std::uint16_t>(icons.add_filled_picture(item_tile_colour(tile)))});
    std::vector<std::uint16_t> frames;
    for (int k = 0; k < 10; ++k)
      frames.push_back(static_cast<std::uint16_t>(icons.add_filled_picture(item_frame_colour(k))));
    icons.add_tile(3, frames);
    f->put_tileset("items16", icons);
    f->put_items(
        "item GOLD_COIN:\n"
        "    appearance items16 0\n"
        "    text \"Money\"\n"
        "    value 1\n"
        "item HEALING_POTION:\n"
        "    appearance items16 1\n"
        "    value 20\n"
        "    on use:\n"
        "        $used = $used + 1\n"
        "        return 1\n"
        "item RING_A:\n"
        "    appearance items16- 2\n"
        "    equip_pos RING\n"
        "    on equip: $trace = $trace * 10 + 1\n"
        "    on unequip: $trace = $trace * 10 + 2\n"
        "item RING_B:\n"
        "    appearance items16 2\n"
        "    equip_pos RING\n"
        "    on equip: $trace = $trace * 10 + 3\n"
        "    on unequip: $trace = $trace * 10 + 4\n"
        "item RING_C:\n"
        "    appearance items16 2\n"
        "    equip_pos RING\n"
        "    on equip: $trace = $trace * 10 + 5\n"
        "    on unequip: $trace = $trace * 10 + 6\n"
        "item FIRE_MAGIC:\n"
        "    appearance items16 3\n"
        "    equip_pos SPELL\n"
        "item ICE_MAGIC:\n"
        "    appearance items16 3\n"
        "    equip_pos SPELL\n"
        "item CHARM_A:\n"
        "    appearance items16 1\n"
        "    on equip: $trace = $trace * 10 + 7\n"
        "    on unequip: $trace = $trace * 10 + 8\n"
        "item CHARM_B:\n"
        "    appearance items16 1\n"
        "item AMULET:\n"
        "    appearance items16 1\n"
        "    equip_pos NECK\n"
        "item DUD:\n"
        "    on use: return 0\n"
        "item TOKEN:\n"
        "    on use: return \"yes\"\n"
        "item REFILL:\n"
        "    equip_pos MEDALLION\n"
        "    on unequip: player_receive(\"REFILL\", 5)\n"
        "item DROPPER:\n"
        "    on use: create_item(100, 50, 4, \"GOLD_COIN\", 3)\n"
        "item SCROLL:\n"
        "    value 6\n"
        "    on use:\n"
        "        player_receive(\"SCROLL\", -1)\n"
        "        return 0\n"
        "item GEM:\n"
        "    appearance items16 3\n"
        "    text \"A small red stone that the shopkeepers of every town in the valley will gladly buy.\"\n"
        "    value 3\n"
        "    equip_pos NECK\n"
        // What the heroine wears and casts with.
        "item ELECTRICAL_MAGIC:\n"
        "    appearance items16 0\n"
        "    equip_pos SPELL\n"
        "item SHADOW_MAGIC:\n"
        "    appearance items16 1\n"
        "    equip_pos SPELL\n"
        "item RING_SPEED:\n"
        "    equip_pos RING\n"
        "item RING_ICE:\n"
        "    equip_pos RING\n"
        "item RING_FIRE:\n"
        "    equip_pos RING\n"
        "item RING_LIGHTNING:\n"
        "    equip_pos RING\n"
        "item RING_LIGHT:\n"
        "    equip_pos RING\n"
        "item MEDALLION_WATER_BREATHING:\n"
        "    equip_pos MEDALLION\n"
        "item COLLAR_SPELL_SUPPRESSION:\n"
        "    equip_pos NECK\n"
        "item DOOR_KEY:\n"
        "    value 5\n"
        // Equipping it equips it again, without end.
        "item ECHO_CHARM:\n"
        "    on equip: player_equip(\"ECHO_CHARM\")\n");
    return f;
  }();
  return *files;
}

class ItemTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    item_content();
    fresh_start();
  }
  void TearDown() override {
    fresh_start();
    ActorTest::TearDown();
  }

  static void fresh_start() {
    new_game_inventory();
    game::current().game_variables.clear();
  }

  static int item(const std::string& name) { return item_index(name); }
  static int trace() { return game::game_variable("trace"); }
  static inventory& inv() { return game_inventory(); }
};

// What a writer put after the stream's header.
inline std::string body_of(const std::string& stream) {
  std::string header;
  serializer(header, "test");
  return stream.substr(header.size());
}

}  // namespace corvane::vantrel::testing
