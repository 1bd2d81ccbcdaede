/*
 * Reads the command line from its end: the last arguments choose the screen, those before them are
 * searched for the switch.
 */
#include "game/world/start_mode.hpp"

#include <string_view>

namespace corvane::vantrel {

namespace {

constexpr std::string_view savegame_extension = ".ilvars_doziz_savegame";

// Longer than the extension: a file called just the extension is no save.
bool names_savegame(std::string_view argument) {
  return argument.size() > savegame_extension.size() && argument.ends_with(savegame_extension);
}

}  // namespace

start_mode choose_start_mode(const std::vector<std::string>& arguments) {
  start_mode mode;
  std::size_t remaining = arguments.size();
  const std::size_t n = arguments.size();
  // For {game, play, intro} n is 3 and remaining becomes 1. Tested first, so a cutscene name
  // ending in the savegame extension stays a cutscene.
  if (n >= 3 && arguments[n - 2] == "play") {
    mode.screen = start_screen::cutscene;
    mode.name = arguments[n - 1];
    remaining = n - 2;
  } else if (n >= 2 && names_savegame(arguments[n - 1])) {
    const path_t file = to_path(arguments[n - 1]);
    mode.screen = start_screen::saved_game;
    mode.name = to_utf8(file.filename());
    mode.data_folder = to_path(to_utf8(file.parent_path()));
    remaining = n - 1;
  }
  // Skips the program path; a cutscene named --stress-test lies beyond remaining and sets nothing.
  for (std::size_t i = 1; i < remaining; ++i)
    if (arguments[i] == "--stress-test") mode.stress_test = true;
  return mode;
}

}  // namespace corvane::vantrel
