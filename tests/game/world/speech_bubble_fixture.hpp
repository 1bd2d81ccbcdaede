// The world around a speech bubble in a test: the interface fixtures, a
// "speech" tile set whose four 8 x 8 tiles are one colour each, SDL for the
// real input update, and ticks that push a tick's key events first.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ui/input.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/world/speech_bubble.hpp"
#include "support/tile_content.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

// Corner, edge, outer and inner tail piece, in tile order (0xTTRRGGBB).
inline constexpr quorvellis::color speech_tile_colours[4] = {0x00c00000, 0x0000c000, 0x000000c0, 0x00c0c000};

// Once per process: the tile set cache reloads it after each SDL guard.
inline void mount_speech_tiles() {
  static const tile_content files;
  static const bool written = [] {
    content::tile_set_file set(8, 8);
    for (int tile = 0; tile < 4; ++tile)
      set.add_tile(tile, {static_cast<std::uint16_t>(set.add_filled_picture(speech_tile_colours[tile]))});
    files.put_tileset("speech", set);
    return true;
  }();
  (void)written;
}

// Keys of the actions the bubble reads.
inline constexpr int fire_key = SDLK_x;
inline constexpr int menu_key = SDLK_ESCAPE;
inline constexpr int jump_key = SDLK_z;
inline constexpr int down_key = SDLK_DOWN;

// Remembers every answer it is told.
class listening_entity : public box_entity {
 public:
  void notify(int code, int choice) override { told.push_back({code, choice}); }

  struct answer {
    int code, choice;
    bool operator==(const answer&) const = default;
  };
  std::vector<answer> told;
};

class SpeechBubbleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    mount_ui_fixtures();
    mount_speech_tiles();
    release_all_input();
  }
  void TearDown() override {
    release_all_input();
    WorldTest::TearDown();
  }

  static void input_tick(std::initializer_list<SDL_Event> events = {}) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    Input::update(nullptr, false);
  }

  // One game tick of the bubble, as the game runs it: on its own handle.
  static int tick(const boost::shared_ptr<speech_bubble>& bubble, std::initializer_list<SDL_Event> events = {}) {
    input_tick(events);
    const boost::shared_ptr<speech_bubble> held = bubble;
    return held->update();
  }

  // Made and added to the game's list, as "speak" does.
  static boost::shared_ptr<speech_bubble> add_bubble(const std::string& text, entity_ptr speaker = {},
                                                     entity_ptr listener = {}, std::vector<std::string> choices = {},
                                                     bool auto_close = false) {
    auto bubble = boost::make_shared<speech_bubble>(speaker, 0, 0, text, 0xffffff, auto_close, listener, 7,
                                                    std::move(choices));
    game::current().speech_bubbles.push_back(bubble);
    return bubble;
  }

  static bool listed(const boost::shared_ptr<speech_bubble>& bubble) {
    const auto& list = game::current().speech_bubbles;
    return std::find(list.begin(), list.end(), bubble) != list.end();
  }

  sdl_guard sdl;
};

}  // namespace corvane::vantrel::testing
