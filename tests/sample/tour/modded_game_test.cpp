// Mods over the sample, each run in a child process within the limits a
// hostile mod must not break: begun, saved and loaded back through the
// game's own paths and played tick by tick.
#include <gtest/gtest.h>

#include "game/actors/monster.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/world/game_state.hpp"
#include "game_watch.hpp"
#include "support/world/modded_game.hpp"

namespace corvane::vantrel {
namespace {

using testing::modded_game;
using testing::modded_game_limits;
using testing::monsters;

// A walker that marks the game when it wakes into the world.
const char marking_walker[] =
    "width 28\nheight 28\nx_offset 14\ny_offset 14\nappearance creatures 0 -2 -20\n"
    "on init:\n    hp = 8\n    $walkers_seen = $walkers_seen + 1\n";

TEST(ModdedGame, AModsFileWinsAndItsGameIsSavedLoadedAndPlayed) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, {{"monsters/walker.txt", marking_walker}});
    EXPECT_EQ(resource_archive.read("monsters/walker.txt"), marking_walker);
    game.begin("caverns/entrance", 0);
    EXPECT_EQ(game.play(20), 20);
    EXPECT_EQ(game::current().level_name, "caverns/entrance");
    EXPECT_EQ(game::game_variable("walkers_seen"), 2) << "the room's two walkers";
    EXPECT_EQ(game.save(), std::nullopt);
    const std::string saved = game.save_on_disk();
    EXPECT_EQ(game.load(), std::nullopt);
    EXPECT_TRUE(game::session_running());
    EXPECT_EQ(monsters().size(), 2u);
    EXPECT_EQ(game.play(10), 10);
    EXPECT_EQ(game::current().level_name, "caverns/entrance");
    EXPECT_EQ(game.save_on_disk(), saved);
    EXPECT_GT(game.frames_drawn, 0);
  });
}

}  // namespace
}  // namespace corvane::vantrel
