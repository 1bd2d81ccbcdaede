// Mods whose monster scripts try to crash, hang or exhaust the game: the
// sample's walker replaced by one whose init nests, loops or grows values
// without end. Each case runs in a child within the limits of a hostile
// mod; the script ends in its error, logged, and the game plays on.
#include <gtest/gtest.h>

#include <string>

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

// "k = [0]" doubled 11 times: 2,048 zeros.
const std::string list_of_2048 = [] {
  std::string text = first_walker_only + "    k = [0]\n";
  for (int i = 0; i < 11; ++i) text += "    k.append(*k)\n";
  return text;
}();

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
} rows[] = {
    {"creation of its own type in 250 nested blocks", nested_creation(), "Script recursion too deep"},
    {"16 lists of a million", list_of_2048 +
                                  "    all = []\n    for n in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]:\n"
                                  "        l = [0]\n        for d in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
                                  "17, 18, 19]: l.append(*l)\n        all.append(l)\n",
     "Script value too large"},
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
      if (row.error)
        EXPECT_TRUE(logged) << row.error;
      else
        EXPECT_EQ(game::game_variable("appended"), 100000);
    });
  }
}

}  // namespace
}  // namespace corvane::vantrel
