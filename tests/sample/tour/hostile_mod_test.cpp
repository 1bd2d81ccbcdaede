// What a hostile mod of a few hundred bytes tries against the running game
// over the sample: each case runs in a child within modded_game_limits and
// must end there with the game still going.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/type_name.hpp"
#include "game/actors/monster.hpp"
#include "game/script/list_object.hpp"
#include "game/script/run_budget.hpp"
#include "game/script/value_holder.hpp"
#include "game/script/value_limits.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/state_stream.hpp"
#include "game/world/world_range.hpp"
#include "util/log_file.hpp"
#include "util/regular_file.hpp"
#include "game_watch.hpp"
#include "support/stderr_capture.hpp"
#include "support/world/modded_game.hpp"
#include "support/world/text_box_answers.hpp"

namespace corvane::vantrel {
namespace {

using testing::first_walker_only;
using testing::modded_game;
using testing::modded_game_limits;
using testing::monsters;

// The first room's two walkers, as the mod makes them: `flags` before the
// events, then the events.
std::vector<content::archive_entry> walker_mod(const std::string& flags, const std::string& events) {
  return {{"monsters/walker.txt",
           flags + "width 28\nheight 28\nx_offset 14\ny_offset 14\nappearance creatures 0 -2 -20\n" + events}};
}

int too_many_objects_lines(const corvane::testing::log_capture& log) {
  int n = 0;
  for (const std::string& text : log.texts(log_error)) n += text == game::too_many_objects_text;
  return n;
}

struct huge_bar_case {
  std::string name;
  std::string flags;
  std::string init;
};

class HugeBars : public ::testing::TestWithParam<huge_bar_case> {};

// A bar as long as an int reaches is drawn as far as the screen reaches,
// before and after a save took its length as it is.
TEST_P(HugeBars, DrawAFrameAndTheGameGoesOn) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, walker_mod(GetParam().flags, "on init:\n" + GetParam().init));
    game.begin("caverns/entrance", 0);
    game.play(3);
    ASSERT_EQ(monsters().size(), 2u);
    EXPECT_EQ(game.save(), std::nullopt);
    EXPECT_EQ(game.load(), std::nullopt);
    const int before = game.frames_drawn;
    game.play(2, [&](int n) {
      if (n == 1) game.shoot("huge-bars-" + GetParam().name);
    });
    EXPECT_GT(game.frames_drawn, before);
    EXPECT_TRUE(game::session_running());
    EXPECT_EQ(game::current().level_name, "caverns/entrance");
  });
}

INSTANTIATE_TEST_SUITE_P(
    Mods, HugeBars,
    ::testing::Values(huge_bar_case{"life-and-mana", "", "    hp = 8\n    mhp = 2147483647\n    mmp = 2147483647\n"},
                      huge_bar_case{"boss", "boss\n", "    hp = 2147483647\n"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

// A room held at a lowered budget for a while: how far it fills, and for
// how many ticks the game then goes on meeting it.
struct self_creation_case {
  std::string name;
  std::size_t budget;
  int ticks;
  corvane::testing::child_limits limits;
};

class SelfCreatingMonster : public ::testing::TestWithParam<self_creation_case> {};

// The room fills within a dozen ticks, doubling on each; then the walkers
// meet the budget on every tick, and the game goes on with the room full.
// Each refusal takes its steps of the tick, so that at the game's budget
// only a few hundred walkers a tick meet it (each refusal's unwinding costs
// tens of microseconds under the sanitizers) and the rest do not run.
TEST_P(SelfCreatingMonster, MeetsTheObjectBudgetEveryTickAndTheGameGoesOn) {
  CORVANE_EXPECT_WITHIN_LIMITS(GetParam().limits, {
    const std::size_t budget = GetParam().budget;
    const int ticks = GetParam().ticks;
    game::seams::object_budget = budget;
    modded_game game(CORVANE_SAMPLE_ARCHIVE,
                     walker_mod("", "on init:\n    hp = 8\non update:\n    create_monster(x, y, \"walker\")\n"));
    game.begin("caverns/entrance", 0);
    int full_ticks = 0;
    EXPECT_EQ(game.play(ticks, [&](int) { full_ticks += game::object_list().size() == budget; }), ticks);
    EXPECT_GE(full_ticks, ticks - 12);
    EXPECT_TRUE(game::session_running());
    EXPECT_EQ(game::current().level_name, "caverns/entrance");
    EXPECT_EQ(too_many_objects_lines(game.log), 1) << "once per room visit, never per object";
    // Every walker that ran was refused, and each refusal took its steps:
    // past the tick's steps the rest did not run.
    const long long walkers = static_cast<long long>(monsters().size());
    const long long refusals_in_a_tick = max_script_steps / game::refused_object_steps;
    const tick_steps last = last_tick_steps();
    if (walkers > refusals_in_a_tick) {
      EXPECT_EQ(last.spent, max_script_steps);
      EXPECT_GE(last.runs_not_started, walkers - refusals_in_a_tick - 1);
    } else {
      EXPECT_GE(last.spent, walkers * game::refused_object_steps);
      EXPECT_EQ(last.runs_not_started, 0);
    }
    game::seams::object_budget = game::max_live_objects;
  });
}

INSTANTIATE_TEST_SUITE_P(HostileMod, SelfCreatingMonster,
                         ::testing::Values(self_creation_case{"two_thousand_for_16_ticks", 2000, 16, modded_game_limits},
                                           // Ten seconds of play: the sanitized software driver's
                                           // 600 frames alone take seconds of a loaded machine's
                                           // time, so the wall-clock alarm is longer; the CPU
                                           // limit is the usual one.
                                           self_creation_case{"thirty_two_for_600_ticks", 32, 600,
                                                              {modded_game_limits.megabytes,
                                                               modded_game_limits.stack_megabytes, 20}},
                                           self_creation_case{"the_games_budget_for_24_ticks",
                                                              game::max_live_objects, 24,
                                                              {modded_game_limits.megabytes,
                                                               modded_game_limits.stack_megabytes, 20}}),
                         [](const auto& info) { return info.param.name; });

// 2,048 lists, each inside the next, held by each walker.
const char deep_list_init[] =
    "on init:\n"
    "    hp = 8\n"
    "    aux0 = 0\n"
    "    for a in [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]:\n"
    "        for b in [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
    "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]:\n"
    "            aux0 = [aux0]\n";

TEST(HostileMod, AStateTooDeepToSaveIsAFailedSaveAndThePlayerStaysInTheRoom) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, walker_mod("", deep_list_init));
    game.begin("caverns/entrance", 0);
    game.play(3);
    ASSERT_EQ(monsters().size(), 2u);
    const std::string saved = game.save_on_disk();
    ASSERT_NE(saved, "<missing>");
    game.log.clear();
    {
      testing::text_box_answers boxes(game.input);
      EXPECT_FALSE(game::save_or_explain(game::auto_save));
      EXPECT_EQ(boxes.shown, std::vector<std::string>{std::string(game::unsaved_game_text) +
                                                      " serialization nesting too deep"});
    }
    EXPECT_EQ(game.log.texts(log_error),
              std::vector<std::string>{"Error occurred while serializing object <object of class " +
                                       std::string(raw_type_name(typeid(list_object))) + ">"});
    EXPECT_EQ(game.save_on_disk(), saved);
    EXPECT_TRUE(game::session_running());
    EXPECT_EQ(game::current().level_name, "caverns/entrance");
    EXPECT_EQ(game.play(5), 5);
  });
}

TEST(HostileMod, ASaveWithMoreBubblesThanALevelMayHoldIsRefused) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, {});
    game.begin("settlement/square", 0);
    game.play(1);
    auto& bubbles = game::current().speech_bubbles;
    for (int i = 0; i < 20000; ++i)
      bubbles.push_back(boost::make_shared<speech_bubble>(entity_ptr(), 0, 0, "Hush.", 0xffffff, false, entity_ptr(),
                                                          0, std::vector<std::string>{}));
    EXPECT_EQ(game.save(), std::nullopt);
    bubbles.clear();
    EXPECT_EQ(game.load(), std::optional<std::string>(game::too_many_objects_text));
    EXPECT_FALSE(game::session_running());
    // The game goes on: a new one begins and plays.
    game.begin("settlement/square", 0);
    EXPECT_EQ(game.play(5), 5);
  });
}

int lines_with(const corvane::testing::log_capture& log, const std::string& text) {
  int n = 0;
  for (const std::string& line : log.texts(log_error)) n += line.find(text) != std::string::npos;
  return n;
}

// The first walker's init makes eight more; each of the ten loops for ever
// on every update, over a list of 2,048 walked three deep.
const std::string ten_endless_walkers =
    "on init:\n    hp = 8\n" + first_walker_only +
    "    for i in [0, 1, 2, 3, 4, 5, 6, 7]: create_monster(x, y, \"walker\")\n"
    "on update:\n    k = [0]\n"
    "    for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]: k.append(*k)\n"
    "    for a in k:\n        for b in k:\n            for c in k: $spins = $spins + 1\n";

// The first walker to update takes the tick's steps and ends in the error;
// the other nine are not started, and each tick starts afresh.
TEST(HostileMod, TenMonstersThatLoopForEverShareEachTicksSteps) {
  // A million steps a tick take a sanitized build a while.
  CORVANE_EXPECT_WITHIN_LIMITS(
      (corvane::testing::child_limits{modded_game_limits.megabytes, modded_game_limits.stack_megabytes, 30}), {
        modded_game game(CORVANE_SAMPLE_ARCHIVE, walker_mod("", ten_endless_walkers));
        game.begin("caverns/entrance", 0);
        std::vector<tick_steps> ticks;
        EXPECT_EQ(game.play(5, [&](int n) {
          if (n > 0) ticks.push_back(last_tick_steps());
          if (n == 4) game.shoot("ten-endless-monsters");
        }),
                  5);
        ticks.push_back(last_tick_steps());
        ASSERT_EQ(monsters().size(), 10u);
        int spent_ticks = 0;
        for (const tick_steps& t : ticks) {
          if (t.spent != max_script_steps) continue;
          ++spent_ticks;
          EXPECT_GE(t.runs_not_started, 9);
        }
        EXPECT_GE(spent_ticks, 4);
        // One line a tick, from the run that spent it.
        EXPECT_EQ(lines_with(game.log, "Script ran too long"), spent_ticks);
        EXPECT_EQ(lines_with(game.log, "Exception in monster"), spent_ticks);
        EXPECT_LE(game::game_variable("spins"), spent_ticks * max_script_steps);
        EXPECT_TRUE(game::session_running());
        EXPECT_EQ(game::current().level_name, "caverns/entrance");
      });
}

struct refusal_path {
  std::string name;
  std::string update;  // fills the room, then meets the budget its way
};

class ObjectRefusals : public ::testing::TestWithParam<refusal_path> {};

// However a script meets the budget, the refusal is logged once per room
// visit and once per new game, and the host adds no line of its own.
TEST_P(ObjectRefusals, AreLoggedOncePerRoomVisitAndPerGame) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    game::seams::object_budget = 32;
    modded_game game(CORVANE_SAMPLE_ARCHIVE, walker_mod("", "on init:\n    hp = 8\non update:\n" + GetParam().update));
    game.begin("caverns/entrance", 0);
    game.play(20);
    EXPECT_EQ(game::object_list().size(), 32u);
    EXPECT_EQ(too_many_objects_lines(game.log), 1);
    game.play(10);
    EXPECT_EQ(too_many_objects_lines(game.log), 1);
    // The room entered again: a new visit.
    game::set_pending_level("caverns/entrance", 0);
    game.play(20);
    EXPECT_EQ(too_many_objects_lines(game.log), 2);
    game.begin("caverns/entrance", 0);
    game.play(20);
    EXPECT_EQ(too_many_objects_lines(game.log), 3);
    EXPECT_EQ(lines_with(game.log, "Exception in monster"), 0);
    EXPECT_TRUE(game::session_running());
    game::seams::object_budget = game::max_live_objects;
  });
}

INSTANTIATE_TEST_SUITE_P(
    HostileMod, ObjectRefusals,
    ::testing::Values(refusal_path{"built_in", "    create_monster(x, y, \"walker\")\n"},
                      // The method call rewraps what it fails with.
                      refusal_path{"method", "    l = [self]\n    l[0].launch_missile(\"SPARK\", 0, 0, 0, 0)\n"
                                             "    create_monster(x, y, \"walker\")\n"}),
    [](const auto& info) { return info.param.name; });

// A script's change to a level that is not there is logged once with the
// level's name; the game stays in the room and plays on.
TEST(HostileMod, EnteringALevelThatIsNotThereLeavesTheGameInTheRoom) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE,
                     walker_mod("", "on init:\n    hp = 8\n" + first_walker_only + "    enter_level(\"nosuch/room\", 1)\n"));
    game.begin("caverns/entrance", 0);
    EXPECT_EQ(game.play(10), 10);
    EXPECT_EQ(game.log.texts(log_error), std::vector<std::string>{"Level does not exist: 'nosuch/room'"});
    EXPECT_TRUE(game::session_running());
    EXPECT_EQ(game::current().level_name, "caverns/entrance");
    EXPECT_EQ(monsters().size(), 2u);
  });
}

// A room without a minimap is stored, the entry script goes on, and the
// save holding it loads.
TEST(HostileMod, ARoomWithoutAMinimapIsStoredAndItsSaveLoads) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, walker_mod("", "on init:\n    hp = 8\n" + first_walker_only +
                                                                "    set_room(\"nosuch\", 3)\n    $after = 1\n"));
    game.begin("caverns/entrance", 0);
    game.play(3);
    EXPECT_EQ(game::game_variable("after"), 1);
    EXPECT_EQ(game::current().minimap.current_map, "nosuch");
    EXPECT_EQ(game::current().minimap.visited.at("nosuch"), 1u << 3);
    EXPECT_EQ(game.save(), std::nullopt);
    EXPECT_EQ(game.load(), std::nullopt);
    EXPECT_TRUE(game::session_running());
    EXPECT_EQ(game::current().minimap.visited.at("nosuch"), 1u << 3);
    EXPECT_EQ(game.play(3), 3);
  });
}

// Every tick each walker makes nine monsters that leave the world at once and
// its successor (which waits a tick), and leaves too: 20 monsters a tick die
// holding a list that holds them.
const char self_holding_successors[] =
    "on init:\n"
    "    hp = 8\n"
    "    aux0 = [self]\n"
    "on update:\n"
    "    if aux1:\n"
    "        for i in [0, 1, 2, 3, 4, 5, 6, 7, 8]: create_monster(x, y, \"walker\").deactivate()\n"
    "        create_monster(x, y, \"walker\")\n"
    "        self.deactivate()\n"
    "    aux1 = 1\n";

// 40,000 deaths, as many as 20,000 ticks of the room's two walkers dying
// one at a time; a tick of this room costs about 1.5 ms under the
// sanitizers, its frame included.
constexpr int dying_monster_ticks = 2000;
// A longer alarm for a loaded machine; the CPU limit is the usual one.
constexpr corvane::testing::child_limits dying_monster_limits{modded_game_limits.megabytes,
                                                              modded_game_limits.stack_megabytes, 20};

TEST(HostileMod, MonstersThatDieHoldingThemselvesAreFreed) {
  CORVANE_EXPECT_WITHIN_LIMITS(dying_monster_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, walker_mod("", self_holding_successors));
    game.begin("caverns/entrance", 0);
    std::size_t walkers = 0, holders = 0, bytes = 0;
    EXPECT_EQ(game.play(dying_monster_ticks,
                        [&](int n) {
                          if (n != 10 && n != dying_monster_ticks) return;
                          if (n == 10) {
                            walkers = monsters().size();
                            holders = live_value_holders();
                            bytes = value_bytes_in_use();
                            return;
                          }
                          EXPECT_EQ(monsters().size(), walkers);
                          EXPECT_EQ(live_value_holders(), holders);
                          EXPECT_EQ(value_bytes_in_use(), bytes);
                        }),
              dying_monster_ticks);
    EXPECT_GE(walkers, 2u);
    EXPECT_TRUE(game::session_running());
  });
}

// Each walker holds a string and a list, and every tick makes a list that
// holds itself, doubled until the values' budget refuses it: the budget
// fills with lists nothing can reach.
const char self_holding_lists[] =
    "on init:\n"
    "    hp = 8\n"
    "    aux0 = [\"a text\", [1, 2]]\n"
    "on update:\n"
    "    l = [0]\n"
    "    l.append(l)\n"
    "    for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23]: "
    "l.append(*l)\n";

// How a game ends and another state replaces it; whether it is the saved
// one, with the walkers' strings and lists.
struct game_end_case {
  std::string name;
  std::function<void(modded_game&)> end;
  bool saved_state;
};

class ListsThatHoldThemselves : public ::testing::TestWithParam<game_end_case> {};

TEST_P(ListsThatHoldThemselves, GoWithTheGameAndTheNextStateReads) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, walker_mod("", self_holding_lists));
    game.begin("caverns/entrance", 0);
    EXPECT_EQ(game.play(60), 60);
    ASSERT_EQ(monsters().size(), 2u);
    EXPECT_EQ(game.save(), std::nullopt);
    // Too little left for the save's two lists of two.
    EXPECT_LT(max_script_value_bytes - value_bytes_in_use(), 2 * 2 * sizeof(value));
    GetParam().end(game);
    EXPECT_LT(value_bytes_in_use(), std::size_t{1} << 20);
    EXPECT_TRUE(game::session_running());
    if (GetParam().saved_state) {
      ASSERT_EQ(monsters().size(), 2u);
      for (const Monster* walker : monsters()) EXPECT_EQ(walker->aux0.to_string(), "[a text, [1, 2]]");
    }
    EXPECT_EQ(game.play(2), 2);
  });
}

INSTANTIATE_TEST_SUITE_P(
    HostileMod, ListsThatHoldThemselves,
    ::testing::Values(game_end_case{"the_save_is_loaded", [](modded_game& game) { EXPECT_EQ(game.load(), std::nullopt); },
                                    true},
                      // As "Try again" after a death does.
                      game_end_case{"the_game_is_tried_again", [](modded_game&) { game::restore_snapshot(); }, false}),
    [](const auto& info) { return info.param.name; });

// The first walker makes 10,000 monsters a tick that leave the world at once;
// a tick later each holds the one made before it in aux0, and the walker
// holds the newest in aux1, until the chain is chain_links long; then it lets
// go of it all at once.
std::vector<content::archive_entry> chain_mod(int chain_links) {
  auto mod = walker_mod("",
                        "on init:\n"
                        "    hp = 8\n"
                        "    if $builder == 0:\n"
                        "        $builder = 1\n"
                        "        aux0 = []\n"
                        "on update:\n"
                        "    if aux0 == 0: return 0\n"
                        "    for m in aux0:\n"
                        "        m.aux0 = aux1\n"
                        "        aux1 = m\n"
                        "        $links = $links + 1\n"
                        "    aux0 = []\n"
                        "    if $links >= " +
                            std::to_string(chain_links) +
                            ":\n"
                            "        aux1 = 0\n"
                            "        $released = 1\n"
                            "        aux0 = 0\n"
                            "        return 0\n"
                            "    t = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]\n"
                            "    for a in t:\n"
                            "        for b in t:\n"
                            "            for c in t:\n"
                            "                for d in t:\n"
                            "                    m = create_monster(x, y, \"link\")\n"
                            "                    m.deactivate()\n"
                            "                    aux0.append(m)\n");
  mod.push_back({"monsters/link.txt", "width 28\nheight 28\nx_offset 14\ny_offset 14\nappearance creatures 0 -2 -20\n"});
  return mod;
}

// Made a tick by the mod's four loops of ten.
constexpr int links_per_tick = 10000;
// The release game's recursive release overflowed 8 MiB at 512,000 links;
// under the sanitizers it did at fewer than 100,000 (and not at 30,000),
// where a million links take about 9 s of CPU. A plain Debug build takes
// about 9 s for the million on a loaded machine, hence the longer limits.
#if defined(__SANITIZE_ADDRESS__)
constexpr int chain_links = 200000;
#else
constexpr int chain_links = 1000000;
#endif
constexpr corvane::testing::child_limits chain_limits{modded_game_limits.megabytes, modded_game_limits.stack_megabytes,
                                                      60, 30};

TEST(HostileMod, AChainOfMonstersIsReleasedWithinTheStack) {
  CORVANE_EXPECT_WITHIN_LIMITS(chain_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, chain_mod(chain_links));
    game.begin("caverns/entrance", 0);
    std::size_t holders = 0;
    const int ticks = chain_links / links_per_tick + 3;
    EXPECT_EQ(game.play(ticks,
                        [&](int n) {
                          // Less the first tick's links and the list holding them.
                          if (n == 1) holders = live_value_holders() - links_per_tick - 1;
                        }),
              ticks);
    EXPECT_EQ(game::game_variable("links"), chain_links);
    EXPECT_EQ(game::game_variable("released"), 1);
    EXPECT_EQ(live_value_holders(), holders);
    EXPECT_EQ(game.play(5), 5);
    EXPECT_TRUE(game::session_running());
  });
}

// A save whose view lies at an end of the int range, written by the game's
// writer, is drawn on the first frame after loading without an overflow on
// the way (the sanitizer build stops at one), and the game goes on.
TEST(HostileMod, AViewAtTheEndsOfTheIntRangeIsDrawnOnceLoaded) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, {});
    for (const int view : {INT_MIN, INT_MAX}) {
      SCOPED_TRACE(view);
      game.begin("settlement/square", 0);
      game.play(1);
      game::current().view_x = view;
      game::current().view_y = view;
      ASSERT_EQ(game.save(), std::nullopt);
      ASSERT_EQ(game.load(), std::nullopt);
      ASSERT_EQ(game::current().view_x, view < 0 ? -world_limit : world_limit);
      const int drawn = game.frames_drawn;
      EXPECT_EQ(game.play(3), 3);
      EXPECT_GT(game.frames_drawn, drawn);
    }
  });
}

// The first walker puts itself and the heroine at a corner of the world as
// far as a script's numbers reach (the position keeps to the world's range),
// and the frames drawn there, seen from the view that follows her, take no
// overflow on the way to the screen.
class ActorsAtTheWorldsCorners : public ::testing::TestWithParam<std::string> {};

TEST_P(ActorsAtTheWorldsCorners, AreDrawnAndTheGameGoesOn) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    const std::string& at = GetParam();
    modded_game game(CORVANE_SAMPLE_ARCHIVE,
                     walker_mod("", "on init:\n    hp = 8\non update:\n" + first_walker_only + "    x = " + at +
                                        "\n    y = " + at + "\n    player.x = " + at + "\n    player.y = " + at +
                                        "\n"));
    game.begin("caverns/entrance", 0);
    const int drawn = game.frames_drawn;
    EXPECT_EQ(game.play(4), 4);
    EXPECT_GT(game.frames_drawn, drawn);
    const int end = at[0] == '-' ? -world_limit : world_limit;
    ASSERT_NE(game::player_entity(), nullptr);
    EXPECT_EQ(game::player_entity()->pixel_x(), end);
    EXPECT_TRUE(game::session_running());
  });
}

// Walkers whose hot spot and sprite offsets lie at the int range's ends are
// drawn in the room without an overflow.
TEST(HostileMod, AMonsterWithOffsetsAtTheIntRangesEndsIsDrawn) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    for (const std::string& end : {"2147483647", "-2147483647"}) {
      SCOPED_TRACE(end);
      modded_game game(CORVANE_SAMPLE_ARCHIVE,
                       walker_mod("", "x_offset " + end + "\ny_offset " + end + "\nappearance creatures 0 " + end +
                                          " " + end + "\non init:\n    hp = 8\n"));
      game.begin("caverns/entrance", 0);
      const int drawn = game.frames_drawn;
      EXPECT_EQ(game.play(4), 4);
      EXPECT_GT(game.frames_drawn, drawn);
      EXPECT_TRUE(game::session_running());
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Mods, ActorsAtTheWorldsCorners,
                         ::testing::Values("2147483647", "-2147483647 - 1", std::to_string(world_limit),
                                           std::to_string(-world_limit)),
                         [](const auto& info) { return std::to_string(info.index); });

// The room's first walker logs a line of 1 MiB each tick and makes a
// monster whose init fails with another (its text in the error), so both
// log files meet the flood while the game plays on.
std::vector<content::archive_entry> flooding_mod() {
  const auto mebibyte_text = [](const std::string& name) {
    return "    " + name + " = \"x\"\n    for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19]: " +
           name + " = " + name + " + " + name + "\n";
  };
  std::vector<content::archive_entry> mod = walker_mod(
      "", "on init:\n    hp = 8\n    $walkers = $walkers + 1\n    aux1 = $walkers\n" + mebibyte_text("aux2") +
              "on update:\n    if aux1 == 1:\n        log(aux2)\n        create_monster(x, y, \"flooder\")\n");
  mod.push_back({"monsters/flooder.txt", walker_mod("", "on init:\n" + mebibyte_text("s") + "    s.flood()\n")[0].content});
  return mod;
}

// Both files stop at their bound with the last line, the game plays on, and
// a save written after the flood succeeds. 400 MiB of lines reach the
// console, each converted for it: under the sanitizers, whose allocator
// maps every large block afresh, that takes about 6 s of CPU time, so the
// limits are wider than a hostile case's usual ones.
TEST(HostileMod, ALineOfAMebibyteATickFillsEachLogFileOnlyToItsBound) {
  CORVANE_EXPECT_WITHIN_LIMITS((corvane::testing::child_limits{modded_game_limits.megabytes,
                                                               modded_game_limits.stack_megabytes, 30, 20}), {
    modded_game game(CORVANE_SAMPLE_ARCHIVE, flooding_mod());
    const std::string logs = game.mod.folder.path().string();
    log_file all(logs + "/log.txt", log_info);
    log_file errors(logs + "/error_log.txt", log_error);
    game.begin("caverns/entrance", 0);
    {
      const corvane::testing::stderr_capture nobody_reads("/dev/null");
      // The harness's own capture would keep every line.
      EXPECT_EQ(game.play(200, [&](int) { game.log.clear(); }), 200);
    }
    for (const char* name : {"log.txt", "error_log.txt"}) {
      std::string content;
      ASSERT_EQ(read_regular_file(game.mod.folder / name, content), regular_read::done) << name;
      EXPECT_LE(content.size(), max_log_file_size) << name;
      EXPECT_GT(content.size(), max_log_file_size - (std::size_t{3} << 20)) << name;
      EXPECT_TRUE(content.ends_with(log_file_full_line)) << name;
    }
    EXPECT_TRUE(game::session_running());
    EXPECT_EQ(game.save(), std::nullopt);
    EXPECT_EQ(game.load(), std::nullopt);
  });
}

}  // namespace
}  // namespace corvane::vantrel
