// A running game on a test level for the tick, camera and frame tests:
// entities that record their updates and deactivations, a level from a
// grid of map codes, and a heroine with her vitals.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/world/actor_drawing.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "level_fixture.hpp"
#include "recording_actors.hpp"

namespace corvane::vantrel::testing {

// Writes "update <name>" and "deactivate <name>" into a shared log; its
// on_update runs inside each update.
class recording_entity : public box_entity {
 public:
  recording_entity(std::string name, std::vector<std::string>& log, int x, int y)
      : box_entity(x, y), name(std::move(name)), log(&log) {}

  void update() override {
    log->push_back("update " + name);
    if (on_update) on_update(*this);
  }
  void deactivate() override {
    log->push_back("deactivate " + name);
    box_entity::deactivate();
  }
  bool always_active() const override { return always; }
  // Its box, filled.
  void draw_subpixel(const frame_view&, int x, int y) override {
    game::fill_rect_wrapped(x, y, width() * 256, height() * 256, colour);
  }
  void draw_hud() override { log->push_back("hud " + name); }
  const object_music& music() const override { return song; }

  std::string name;
  std::vector<std::string>* log;
  std::function<void(recording_entity&)> on_update;
  bool always = false;
  object_music song;
  quorvellis::color colour = 0x00e0a000;
};

class GameTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    actors_double().calls.clear();
    actors_double().on_make_player = nullptr;
    game::state& s = game::current();
    s.life = s.max_life = 10;
    s.auto_save_allowed = false;  // a save only logs
  }
  void TearDown() override {
    actors_double().calls.clear();
    actors_double().on_make_player = nullptr;
    actors_double().equipped_names.clear();
    actors_double().equipped.clear();
    game::state& s = game::current();
    s.auto_save_allowed = true;
    s.snapshot_requested = false;
    s.help_hint_timer = s.overlay_timer = 0;
    s.overlay_block.reset();
    s.spawn_rect = s.active_area = {};
    s.spawned_tiles.clear();
    LevelTest::TearDown();
  }

  // Level "<area>/r" from the rows, with the room's further lines and the
  // handlers before the room, made the current level with the view at 0.
  boost::shared_ptr<Level> use_level(const std::string& area, std::vector<std::string> rows,
                                     const std::string& room_lines = "", const std::string& handlers = "",
                                     const std::map<char, int>& codes = {}) {
    put_map(area + "_map", std::move(rows), codes);
    content.put_area(area, handlers + "room r:\n    layer " + area + "_map primary\n" + room_lines);
    const auto l = find_level(area + "/r");
    game::current().level_name = area + "/r";
    game::set_current_level(l);
    game::set_view(0, 0);
    return l;
  }

  // An entity at pixel (x, y) in z-order z, added to the world.
  recording_entity& add(const std::string& name, int x, int y, int z = 16) {
    const boost::intrusive_ptr<recording_entity> e(new recording_entity(name, log, x, y));
    e->z = z;
    game::add_object(e);
    return *e;
  }
  recording_entity& add_player(int x, int y) {
    recording_entity& p = add("player", x, y);
    game::set_player(object_ptr(&p));
    return p;
  }

  std::vector<std::string> log;
};

}  // namespace corvane::vantrel::testing
