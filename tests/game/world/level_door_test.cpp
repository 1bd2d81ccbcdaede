/*
 * Checks which sound a door or portal plays for each event number, and at what loudness on the two
 * ears. The test builds a level without a map, calls its door_event for one door and one event at
 * a time, and compares the lines the sound recorder caught with the expected text. Silence is part
 * of the contract, so an empty expectation stands for no line at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/world/game_state.hpp"
#include "level_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

TEST(DoorEvents, PlainDoorsAndPortalsPlayTheirSoundsAtTheDoorCell) {
  testing::world_config config;  // audio off: only the recorder hears
  testing::sound_recorder sounds;
  game::set_view(0, 0);
  Level level;
  level.doors[1].picture = 0;
  level.doors[1].tile_x = 1;
  level.doors[1].tile_y = 1;
  // Copied once the picture and tile are set, so that doors 1 and 2 differ in the portal flag
  // alone.
  level.doors[2] = level.doors[1];
  level.doors[2].portal = true;
  level.doors[3].tile_x = level.doors[3].tile_y = 1;  // picture -1: no door
  // (48, 48): full volume on the left ear, 255 * 65536 / 387328 on the right.
  struct event_case {
    int door, event;
    std::string heard;
  };
  // A portal makes no sound for event 1, and event 3 is silent for a plain door. Door numbers 16
  // and -1 have to be ignored quietly.
  for (const event_case& c : std::vector<event_case>{{1, 0, "open 255 43"},
                                                     {1, 1, "close 255 43"},
                                                     {1, 2, "locked 255 43"},
                                                     {1, 3, ""},
                                                     {2, 0, "portal_go 255 43"},
                                                     {2, 1, ""},
                                                     {2, 2, "portal_locked 255 43"},
                                                     {3, 0, ""},
                                                     {16, 0, ""},
                                                     {-1, 0, ""}}) {
    // The recorder appends, so lines of the previous case would fail this one.
    sounds.lines.clear();
    level.door_event(c.door, c.event);
    EXPECT_EQ(sounds.lines, c.heard.empty() ? strings{} : strings{c.heard}) << c.door << " " << c.event;
  }
}

}  // namespace
}  // namespace corvane::vantrel
