// The heroine's tests: her sprite sets and spell glows as tile sets (a
// figure on a transparent frame, so pieces and screenshots show her
// shape), a fixture that makes her the game's player on a playfield, holds
// input actions for her ticks and runs the world tick by tick.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/actors/bubble.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/particle.hpp"
#include "game/actors/player.hpp"
#include "game/ui/input.hpp"
#include "item_fixture.hpp"

namespace corvane::vantrel::testing {

inline constexpr std::uint32_t heroine_colour = 0x00d0a060;
inline constexpr std::uint32_t robe_colour = 0x003050c0;

// 64 x 64: a head and a robe over the middle 32 x 48 pixels, from 16
// pixels down; clear elsewhere.
inline std::vector<std::uint32_t> heroine_picture() {
  std::vector<std::uint32_t> pixels(64 * 64, 0xff000000u);
  for (int y = 16; y < 64; ++y)
    for (int x = 16; x < 48; ++x) {
      const int dx = x - 32, dy = y - 26;
      if (y < 36 && dx * dx + dy * dy <= 81) pixels[static_cast<std::size_t>(y * 64 + x)] = heroine_colour;
      if (y >= 36 && std::abs(dx) <= 4 + (y - 36) / 3) pixels[static_cast<std::size_t>(y * 64 + x)] = robe_colour;
    }
  return pixels;
}

// 32 x 32: a disc of radius 10 in the middle.
inline std::vector<std::uint32_t> glow_picture(std::uint32_t colour) {
  std::vector<std::uint32_t> pixels(32 * 32, 0xff000000u);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) <= 100) pixels[static_cast<std::size_t>(y * 32 + x)] = colour;
  return pixels;
}

inline const world_content& player_content() {
  static const world_content* const files = [] {
    auto* f = new world_content;
    content::tile_set_file body(64, 64);
    const auto figure = static_cast<std::uint16_t>(body.add_picture(heroine_picture()));
    for (int tile = 0; tile < 12; ++tile) body.add_tile(tile, {figure});
    for (const char* prefix : {"young_ilvar_", "doziz_ilvar_"})
      for (const char* row : {"stand", "walk", "down", "up", "jump", "fall", "crouch", "land"})
        f->put_tileset(std::string(prefix) + row, body);
    auto glows = [&](const std::string& name, const std::vector<std::uint32_t>& colours) {
      content::tile_set_file set(32, 32);
      for (std::size_t tile = 0; tile < colours.size(); ++tile)
        set.add_tile(static_cast<int>(tile), {static_cast<std::uint16_t>(set.add_picture(glow_picture(colours[tile])))});
      f->put_tileset(name, set);
    };
    glows("ice_magic", {0x00a0e0ff, 0x00c0f0ff, 0x00e0ffff});
    glows("electric_magic", {0x00ffff80, 0x00ffffa0, 0x00ffffc0});
    glows("fire_magic", {0x00ff8000, 0x00ff9000, 0x00ffa000, 0x00ffb000, 0x00ffc000});
    glows("shadow_magic", {0x00402060, 0x00603080});
    return f;
  }();
  return *files;
}

// At pixel (40, 80) facing left, every saved field of her own set to
// something other than its default.
inline boost::intrusive_ptr<Player> player_with_saved_fields() {
  const boost::intrusive_ptr<Player> p(new Player(40, 80, 6));
  p->set_radiance(9);
  p->vx = -16;
  p->vy = 30;
  p->pose = player_pose::falling;
  p->pose_timer = 4;
  p->spell = spell_kind::fire_beam;
  p->charge_limit = 6;
  p->beam_length = 120;
  p->submerged_ticks = 12;
  p->cast_timer = 5;
  p->cast_mode = cast_mode::casting;
  p->aim = player_aim::down;
  return p;
}

class PlayerTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    player_content();
    release_all_input();
    game::current().life = game::current().max_life = 20;
    game::current().mana = game::current().max_mana = 10;
  }
  void TearDown() override {
    release_all_input();
    heroine.reset();
    ItemTest::TearDown();
  }

  // Floor along row 10 (pixel 320) of a 20 x 15 room, plus the given cells.
  void use_floor(const std::vector<std::tuple<int, int, char>>& cells = {}, const std::map<char, int>& codes = {}) {
    std::vector<std::string> rows = probe_grid(20, 15, cells);
    for (char& c : rows[10])
      if (c == '.') c = '#';
    map = use_probe_map(rows, 0, codes);
  }

  // Standing on row 10's floor at pixel x, facing right unless told.
  Player& spawn(int x = 200, int y = 320 - 48, int facing = 2) {
    heroine.reset(new Player(x, y, facing));
    game::set_player(heroine);
    game::add_object(heroine);
    return *heroine;
  }

  // For the next tick: those actions held, and the pressed ones pressed.
  static void hold(std::initializer_list<int> held, std::initializer_list<int> pressed = {}) {
    Input::reset();
    for (const int a : held) Input::player_state.held[static_cast<std::size_t>(a)] = true;
    for (const int a : pressed)
      Input::player_state.pressed[static_cast<std::size_t>(a)] = Input::player_state.held[static_cast<std::size_t>(a)] =
          true;
  }

  // One game tick over every object: the frame counter, the previous
  // positions, the updates, then the dead dropped.
  static void tick() {
    ++game::current().frame_count;
    for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).save_previous_position();
    for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).update();
    game::erase_dead();
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }

  static void own(const std::string& item, int count = 1) { inv().add(item_index(item), count); }
  static void wear(const std::string& item, int count = 1) {
    own(item, count);
    inv().equip(item_index(item));
  }

  boost::intrusive_ptr<Player> heroine;
};

}  // namespace corvane::vantrel::testing
