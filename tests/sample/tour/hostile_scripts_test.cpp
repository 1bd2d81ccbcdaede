// Mods whose monster scripts try to crash, hang or exhaust the game: the
// sample's walker replaced by one whose init nests, loops or grows values
// without end. Each case runs in a child within the limits of a hostile
// mod; the script ends in its error, logged, and the game plays on.
#include <gtest/gtest.h>

#include <string>

#include "game/script/run_budget.hpp"
#include "game/script/value_limits.hpp"
#include "game/world/game_state.hpp"
#include "support/world/modded_game.hpp"

namespace corvane::vantrel {
namespace {

using testing::first_walker_only;
using testing::modded_game;
using testing::modded_game_limits;

// The walker's look with an init of these statements, each line indented
// one level.
std::string walker(const std::string& init) {
  return "width 28\nheight 28\nx_offset 14\ny_offset 14\nappearance creatures 0 -2 -20\non init:\n    hp = 8\n" + init;
}

// "k = [0]" doubled so many times, for the first walker only: 2^doublings
// zeros.
std::string list_of_zeros(int doublings) {
  std::string text = first_walker_only + "    k = [0]\n";
  for (int i = 0; i < doublings; ++i) text += "    k.append(*k)\n";
  return text;
}

const std::string list_of_2048 = list_of_zeros(11);

// 2^20 zeros handed to `call` (which names them k) on the third update: a
// run may copy at most 2^20 elements in a tick's steps, and spreading a list
// into append copies it twice, so init makes 2^19, the second update doubles
// them, and init may share a tick with the first.
std::string zeros_on_the_third_update(const std::string& call) {
  return list_of_zeros(19) + "    aux0 = k\non update:\n    if aux0 == 0: return 0\n    $updates = $updates + 1\n" +
         "    if $updates < 2: return 0\n    if $updates == 2:\n        aux0.append(*aux0)\n        return 0\n" +
         "    k = aux0\n    aux0 = 0\n" + call;
}

// `name` = `seed` doubled so many times, each line indented one level.
std::string doubled(const std::string& name, const std::string& seed, int doublings) {
  std::string text = "    " + name + " = " + seed + "\n";
  for (int i = 0; i < doublings; ++i) text += "    " + name + " = " + name + " + " + name + "\n";
  return text;
}

// A loop over k whose every pass does `work` and counts itself in $passes.
std::string counted_passes(const std::string& work) {
  return "    for i in k:\n        " + work + "\n        $passes = $passes + 1\n";
}

// The passes a loop can make when each takes `steps`: the budget bounds
// them whatever else the run took.
int passes_within_budget(std::size_t steps) { return static_cast<int>(max_script_steps / static_cast<long long>(steps)); }

constexpr std::size_t mebibyte = std::size_t{1} << 20;

std::string nested_creation() {
  std::string text;
  std::string indent = "    ";
  for (int i = 0; i < 250; ++i, indent += " ") text += indent + "for i in [0]:\n";
  return text + indent + "create_monster(100, 100, \"walker\", 0)\n";
}

const struct {
  const char* label;
  std::string init;
  const char* error;  // logged for the walkers, or null for none
  int most_passes = -1;  // of the loop counted_passes makes; -1 for none
} rows[] = {
    {"creation of its own type in 250 nested blocks", nested_creation(), "Script recursion too deep"},
    // Sixteen lists of four million would pass the value budget, but the
    // copies that build them take their steps first: a tick copies at most
    // twice a million elements.
    {"16 lists of four million", list_of_2048 +
                                     "    all = []\n    for n in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]:\n"
                                     "        l = [0]\n        for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
                                     "17, 18, 19, 20, 21]: l.append(*l)\n        all.append(l)\n",
     "Script ran too long"},
    {"2,048 strings of 16 MiB", list_of_2048 +
                                    "    all = []\n    for n in k:\n        s = \"ab\"\n"
                                    "        for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, "
                                    "21, 22]: s = s + s\n        all.append(s)\n",
     "Script value too large"},
    {"three nested loops of 2,048",
     list_of_2048 + "    for a in k:\n        for b in k:\n            for c in k: $x = 1\n", "Script ran too long"},
    {"100,000 appends",
     first_walker_only + "    k = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]\n    l = []\n    for a in k:\n        for b in k:\n"
     "            for c in k:\n                for d in k:\n                    for e in k: l.append(e)\n"
     "    $appended = l.length\n",
     nullptr},
    // Work that grows with its operands takes its steps: a loop of it ends
    // within the budget's passes, not hours later.
    {"min over 2^20 in a loop", zeros_on_the_third_update(counted_passes("got = min(*k)")), "Script ran too long",
     passes_within_budget((mebibyte) / elements_per_step)},
    {"an 8 MiB string copied in a loop", list_of_2048 + doubled("s", "\"ab\"", 22) + counted_passes("got = s + \"\""),
     "Script ran too long", passes_within_budget(8 * mebibyte / bytes_per_step)},
    {"a 21-level list compared with a string in a loop",
     list_of_2048 + "    l = []\n    for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]:"
                    " l = [l, l]\n" +
         counted_passes("got = \"\" == l"),
     "Script ran too long", passes_within_budget(((std::size_t{1} << 22) - 2) / elements_per_step)},
    // A menu of 2^20 entries is refused before a text of it is made.
    {"speak with 2^20 answers", zeros_on_the_third_update("    self.speak(\"Hi\", 0, self, 1, *k)\n"),
     "Too many menu entries: 1048576, at most 1000"},
    {"a story box menu of 2^20 choices", zeros_on_the_third_update("    story_box_menu(0, \"Pick\", *k)\n"),
     "Too many menu entries: 1048576, at most 1000"},
    {"a shop of 2^20 items", zeros_on_the_third_update("    buy_menu(*k)\n"), "Too many menu entries: 1048576, at most 1000"},
    {"speak with answers of 8 MiB", first_walker_only + doubled("s", "\"ab\"", 22) +
                                        "    self.speak(\"Hi\", 0, self, 1, \"Yes\", s, s)\n",
     "Menu entries too long: more than 262144 bytes"},
    // 4,096 copies of a 1 MiB argument: 4 GiB of line from 12 KiB of format.
    {"log with a format repeating its argument", first_walker_only + doubled("f", "\"%1%\"", 12) +
                                                     doubled("s", "\"ab\"", 19) + "    log(f, s)\n",
     "Script value too large"},
};

TEST(HostileScripts, EachEndsInItsErrorAndTheGamePlaysOn) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
      modded_game game(CORVANE_SAMPLE_ARCHIVE, {{"monsters/walker.txt", walker(row.init)}});
      game.begin("caverns/entrance", 0);
      EXPECT_EQ(game.play(20), 20);
      EXPECT_TRUE(game::session_running());
      EXPECT_EQ(game::current().level_name, "caverns/entrance");
      bool logged = false;
      for (const std::string& line : game.log.texts(log_error))
        logged = logged || (row.error && line.find(row.error) != std::string::npos);
      if (row.error) {
        EXPECT_TRUE(logged) << row.error;
      } else {
        EXPECT_EQ(game::game_variable("appended"), 100000);
      }
      if (row.most_passes >= 0) {
        EXPECT_LE(game::game_variable("passes"), row.most_passes);
      }
      // Nothing a refused call made is left counted.
      EXPECT_LT(value_bytes_in_use(), mebibyte);
    });
  }
}

// The first walker's aux0 grown by chunks of 2,048, 256 a tick (what a
// tick's steps allow), up to the value budget and once more. Growing by what
// each append needs would copy the 32-64 MiB storage a thousand times over;
// taking all the budget at once would leave no room for the chunk's spread.
const std::string append_to_the_cap =
    "on init:\n    hp = 8\n" + first_walker_only +
    "    aux0 = []\n"
    "on update:\n"
    "    if aux0 == 0: return 0\n"
    "    k = [0]\n"
    "    for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]: k.append(*k)\n"
    "    m = [0]\n"
    "    for d in [0, 1, 2, 3, 4, 5, 6, 7]: m.append(*m)\n"
    "    for i in m:\n"
    "        aux0.append(*k)\n"
    "        $chunks = $chunks + 1\n";

TEST(HostileScripts, AppendingToTheValueBudgetThenOnceMoreStaysLinear) {
  CORVANE_EXPECT_WITHIN_LIMITS(modded_game_limits, {
    modded_game game(CORVANE_SAMPLE_ARCHIVE,
                     {{"monsters/walker.txt",
                       "width 28\nheight 28\nx_offset 14\ny_offset 14\nappearance creatures 0 -2 -20\n" +
                           append_to_the_cap}});
    game.begin("caverns/entrance", 0);
    EXPECT_EQ(game.play(20), 20);
    // The budget beside the sample's few values leaves room for a little
    // under 2,048 chunks.
    EXPECT_GE(game::game_variable("chunks"), 2000);
    EXPECT_LT(game::game_variable("chunks"), 2048);
    // Filled to within three chunks of the cap.
    EXPECT_GT(value_bytes_in_use(), max_script_value_bytes - 3 * 2048 * sizeof(value));
    bool refused = false;
    for (const std::string& line : game.log.texts(log_error))
      refused = refused || line.find("Script value too large") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_TRUE(game::session_running());
  });
}

}  // namespace
}  // namespace corvane::vantrel
