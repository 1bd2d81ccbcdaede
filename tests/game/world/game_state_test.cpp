/*
 * Exercises the functions of the game namespace that read and change the state shared through
 * game::current(): level flags, view, doors, pending level and session. Actor work goes to a
 * recording double, whose lists show which calls were made and in what order. The random test
 * compares draws with a reference engine in a process of its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <boost/random/mersenne_twister.hpp>

#include "recording_actors.hpp"
#include "support/fresh_process.hpp"
#include "support/log_capture.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

class GameState : public testing::WorldTest {};

TEST(GameRandom, FollowsTheMt11213bEngineWithItsDefaultSeed) {
  // The default seed shows only before any other test draws or reseeds.
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    boost::random::mt11213b reference(5489u);
    for (unsigned n : {0u, 7u, 1000u, 0u}) {
      // One reference draw is taken for each call, as game::random advances its engine even when n
      // is 0. A draw more or less would put the two out of step for the rest of the loop.
      const unsigned x = static_cast<unsigned>(reference());
      // With n at 0 the raw draw comes back, since a remainder by 0 is undefined; otherwise it is
      // the remainder, which is why n = 1 gives 0 every time below.
      EXPECT_EQ(game::random(n), n == 0 ? x : x % n);
    }
    for (int i = 0; i < 50; ++i) EXPECT_EQ(game::random(1), 0u);
  });
}

TEST_F(GameState, LevelFlagsLiveInTheCurrentLevelsSetAndReadsCreateIt) {
  EXPECT_FALSE(game::level_flag(4));
  // The count is checked before the set is looked up with [], which would itself create a missing
  // entry and hide that the read above had made it.
  ASSERT_EQ(game::current().level_flags.count("test/room"), 1u);
  EXPECT_TRUE(game::current().level_flags["test/room"].empty());
  game::set_level_flag(4, true);
  game::current().level_name = "test/other";
  EXPECT_FALSE(game::level_flag(4));
  game::current().level_name = "test/room";
  EXPECT_TRUE(game::level_flag(4));

  // An empty name stands for the current level and is filled in with that level's name, so the
  // argument has to be a variable.
  std::string name;
  game::clear_level_flags(name);
  EXPECT_EQ(name, "test/room");
  EXPECT_FALSE(game::level_flag(4));
  game::set_level_flag(1, true);
  // Clearing a level that is named leaves the current level's flags as they were.
  std::string other = "test/other";
  game::clear_level_flags(other);
  EXPECT_TRUE(game::level_flag(1));
}

TEST_F(GameState, SetViewLeavesNoScrollAndScrollViewInterpolatesFromThePreviousView) {
  game::set_view(100, 50);
  // View positions are in 256ths of a unit and f runs from 0 to 256. Previous and current view are
  // equal after set_view, so no fraction moves the result.
  for (int f : {0, 128, 256}) {
    const frame_view v = game::current_frame_view(f);
    EXPECT_EQ(v.view_x, 100 * 256);
    EXPECT_EQ(v.view_y, 50 * 256);
    EXPECT_EQ(v.fraction, f);
  }
  // The view goes from 100 to 110 across and from 50 to 46 down. At fraction 128 it is halfway:
  // 100 * 256 + 10 * 128 = 26880, which is 105 * 256.
  game::scroll_view(10, -4);
  EXPECT_EQ(game::current_frame_view(0).view_x, 100 * 256);
  EXPECT_EQ(game::current_frame_view(128).view_x, 105 * 256);
  EXPECT_EQ(game::current_frame_view(256).view_x, 110 * 256);
  EXPECT_EQ(game::current_frame_view(256).view_y, 46 * 256);
  game::current().frame_count = 77;
  EXPECT_EQ(game::current_frame_view(3).frame_counter, 77);
}

TEST_F(GameState, DoorsOpenFor32TicksAndRefuseIndicesOutsideTheirRange) {
  game::open_door(3);
  EXPECT_EQ(game::current().door_timers[3], 32);
  EXPECT_TRUE(game::door_open(3));
  // 15 is the last index accepted; 16 and -1 below lie just outside the range.
  game::open_door(15);
  game::close_door(15);
  EXPECT_FALSE(game::door_open(15));
  game::close_all_doors();
  EXPECT_EQ(game::current().door_timers[3], 0);

  corvane::testing::log_capture log;
  // A refused index is logged and otherwise ignored, and door_open answers false for it.
  game::open_door(16);
  game::close_door(-1);
  EXPECT_FALSE(game::door_open(99));
  EXPECT_EQ(log.texts(4), (std::vector<std::string>{"Invalid door index: 16", "Invalid door index: -1",
                                                    "Invalid door index: 99"}));
}

TEST_F(GameState, ASecondPendingLevelReplacesTheFirst) {
  game::set_pending_level("forest/cave", 2);
  // Name and entry are replaced together, so no mix of the two requests can remain.
  game::set_pending_level("town/gate", 5);
  EXPECT_EQ(game::current().pending_level_name, "town/gate");
  EXPECT_EQ(game::current().pending_level_entry, 5);
}

TEST_F(GameState, SpawnPlayerMakesAddsThenAsksForTheShadow) {
  testing::recording_actors& actors = testing::actors_double();
  // The double is shared between tests, so earlier calls are dropped before the exact list is
  // compared.
  actors.calls.clear();
  game::spawn_player(40, 60, 6);
  EXPECT_EQ(actors.calls, (std::vector<std::string>{"player 40 60 6", "shadow"}));
  EXPECT_TRUE(game::session_running());
  EXPECT_EQ(game::query_list().size(), 1u);
}

TEST_F(GameState, EndSessionTwiceLeavesTheSameEmptyState) {
  game::spawn_player(0, 0, 2);
  game::add_object(testing::make_box(5, 5));
  game::current().snapshot = "saved";
  // The second pass ends a session that is already over, with no player and empty lists, and must
  // find the same state.
  for (int i = 0; i < 2; ++i) {
    game::end_session();
    EXPECT_TRUE(game::current().snapshot.empty());
    EXPECT_TRUE(game::object_list().empty());
    EXPECT_TRUE(game::query_list().empty());
    EXPECT_FALSE(game::player());
    EXPECT_TRUE(game::current().game_ended);
    EXPECT_FALSE(game::session_running());
  }
}

TEST_F(GameState, UseItemIfOwnedUsesOnlyHeldItemsOfTheTable) {
  testing::recording_actors& actors = testing::actors_double();
  actors.used.clear();
  // Item 0 is held zero times and item 1 three times, so only the name that stands for item 1
  // leads to a use. The name outside the table is passed over without an exception.
  actors.counts = {{0, 0}, {1, 3}};
  game::use_item_if_owned("HEALING_POTION");
  game::use_item_if_owned("NOT_AN_ITEM");
  game::use_item_if_owned("MANA_POTION");
  EXPECT_EQ(actors.used, std::vector<int>{1});
}

TEST(ActorServices, OperationsWithoutAnImplementationThrowWithTheirName) {
  actor_services none;
  // Caught by hand because the message is compared too, which EXPECT_THROW does not do; FAIL
  // covers a call that returns normally.
  try {
    none.make_player(0, 0, 0);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Actor operation not available: make_player");
  }
  EXPECT_THROW(none.find_item("X"), std::logic_error);
}

}  // namespace
}  // namespace corvane::vantrel
