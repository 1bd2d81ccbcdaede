// A cutscene in a test: the interface fixtures, the "speech" bubble tiles,
// the sprite and portrait sets the fixture cutscenes name, a software
// screen with the manual clock and scripted input, and ticks of a scene run
// by hand (input update, then step) or whole through play_cutscene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/input.hpp"
#include "game/world/cutscene_entity.hpp"
#include "game/world/cutscene_interaction.hpp"
#include "game/world/object_lists.hpp"
#include "level_fixture.hpp"
#include "speech_bubble_fixture.hpp"

namespace corvane::vantrel::testing {

// 16 x 16 tiles 0-7 of "cs_sprites", 32 x 32 tiles 0-31 of "cs_portraits",
// each a plain colour (plain_tile_colour).
inline const world_content& cutscene_tiles() {
  static const world_content* const files = [] {
    auto* f = new world_content;
    f->put_plain_tileset("cs_sprites", 16, 16, 8);
    f->put_plain_tileset("cs_portraits", 32, 32, 32);
    return f;
  }();
  return *files;
}

class CutsceneTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    mount_speech_tiles();
    cutscene_tiles();
  }
  void TearDown() override {
    game::clear_objects();
    game::enable_auto_save();
    LevelTest::TearDown();
  }

  // A scene over the text, run by hand with tick().
  std::unique_ptr<CutsceneInteraction> scene(const std::string& text, bool preview = false) {
    return std::make_unique<CutsceneInteraction>(text, preview);
  }
  // One run-loop tick of the scene: the input update (with the scripted
  // events of that update), then the step; returns the step's result.
  int tick(CutsceneInteraction& s) {
    Input::update(nullptr, false);
    return s.step();
  }
  // Ticks until the scene ends or `limit` ticks have run; the ticks run.
  int run(CutsceneInteraction& s, int limit = 1000) {
    for (int i = 1; i <= limit; ++i)
      if (tick(s) != 0) return i;
    return limit;
  }

  // The alive actors in list order.
  static std::vector<Entity*> actors() {
    std::vector<Entity*> out;
    for (const object_ptr& obj : game::all_objects()) out.push_back(dynamic_cast<Entity*>(obj.get()));
    return out;
  }

  void put_cutscene(const std::string& name, const std::string& text) const {
    content.put_text("cutscenes/" + name + ".txt", text);
  }

  world_screen screen;
  scripted_input input;
};

}  // namespace corvane::vantrel::testing
