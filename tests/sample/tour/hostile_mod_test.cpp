// What a hostile mod of a few hundred bytes tries against the running game
// over the sample: each case runs in a child within modded_game_limits and
// must end there with the game still going.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/type_name.hpp"
#include "game/actors/monster.hpp"
#include "game/script/list_object.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/state_stream.hpp"
#include "util/log_file.hpp"
#include "util/regular_file.hpp"
#include "game_watch.hpp"
#include "support/stderr_capture.hpp"
#include "support/world/modded_game.hpp"
#include "support/world/text_box_answers.hpp"

namespace corvane::vantrel {
namespace {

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

// The room fills within a dozen ticks, doubling on each; then every walker
// meets the budget on every tick, and the game goes on with the room full.
// The budget is lowered for the case: a refusal is a script error, and under
// the sanitizers each one's unwinding costs tens of microseconds, so a level
// held full at the game's budget would take seconds a tick there.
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
    EXPECT_EQ(too_many_objects_lines(game.log), 1) << "once per run, never per object";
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
