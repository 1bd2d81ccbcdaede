// The start mode as a function of the command line alone.
#include "game/world/start_mode.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane::vantrel {
namespace {

struct start_case {
  const char* what;
  std::vector<std::string> arguments;
  start_screen screen;
  std::string name;
  // No value means that no save was named; an empty string is a save given without a folder.
  std::optional<std::string> data_folder;
  bool stress_test;
};

// The last two arguments decide. If the one before the last is "play", the last names a cutscene
// whatever it looks like. Otherwise the last must end in the savegame extension, in the same case
// and with at least one byte before it; anything else leads to the title.
TEST(StartMode, FollowsTheEndOfTheCommandLine) {
  const std::string save = "/home/p/saves/Ilvar 1.ilvars_doziz_savegame";
  // The stress test option counts wherever it stands after the program path, unless "play" takes
  // it as its name. It doesn't change which screen is chosen.
  const start_case cases[] = {
      {"nothing", {"game"}, start_screen::title, "", std::nullopt, false},
      {"no program path either", {}, start_screen::title, "", std::nullopt, false},
      {"play and a name", {"game", "play", "intro"}, start_screen::cutscene, "intro", std::nullopt, false},
      {"play alone is tested as a save and fails", {"game", "play"}, start_screen::title, "", std::nullopt, false},
      {"the bare extension", {"game", ".ilvars_doziz_savegame"}, start_screen::title, "", std::nullopt, false},
      {"one byte before the extension", {"game", "a.ilvars_doziz_savegame"}, start_screen::saved_game,
       "a.ilvars_doziz_savegame", "", false},
      {"a full path", {"game", save}, start_screen::saved_game, "Ilvar 1.ilvars_doziz_savegame", "/home/p/saves",
       false},
      {"the extension in another case", {"game", "a.ILVARS_DOZIZ_SAVEGAME"}, start_screen::title, "", std::nullopt,
       false},
      {"a save not last", {"game", save, "x"}, start_screen::title, "", std::nullopt, false},
      {"two before play", {"game", "--stress-test", "x", "play", "chapter2"}, start_screen::cutscene, "chapter2",
       std::nullopt, true},
      {"play before a save name", {"game", "play", save}, start_screen::cutscene, save, std::nullopt, false},
      {"stress test before a save", {"game", "--stress-test", save}, start_screen::saved_game,
       "Ilvar 1.ilvars_doziz_savegame", "/home/p/saves", true},
      {"the play name is consumed", {"game", "play", "--stress-test"}, start_screen::cutscene, "--stress-test",
       std::nullopt, false},
      {"the option spelt otherwise", {"game", "-stress-test", "--stress-test=1"}, start_screen::title, "",
       std::nullopt, false},
      {"the program path is not scanned", {"--stress-test"}, start_screen::title, "", std::nullopt, false},
  };
  for (const start_case& c : cases) {
    // A save's path is split in two: the file name goes to name and the rest to data_folder.
    const start_mode m = choose_start_mode(c.arguments);
    EXPECT_EQ(m.screen, c.screen) << c.what;
    EXPECT_EQ(m.name, c.name) << c.what;
    EXPECT_EQ(m.data_folder.has_value(), c.data_folder.has_value()) << c.what;
    // A difference in presence has already been reported by the line above, so the folders are
    // compared only when both exist; reading an empty optional would be undefined.
    if (m.data_folder && c.data_folder) {
      EXPECT_EQ(m.data_folder->string(), *c.data_folder) << c.what;
    }
    EXPECT_EQ(m.stress_test, c.stress_test) << c.what;
  }
}

}  // namespace
}  // namespace corvane::vantrel
