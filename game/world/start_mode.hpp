// What the command line asks the game to start with, and where the
// player's own files then live.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "util/native_path.hpp"

namespace corvane::vantrel {

enum class start_screen {
  title,
  // A savegame named on the command line.
  saved_game,
  // A cutscene named after "play", shown in preview mode.
  cutscene,
};

struct start_mode {
  start_screen screen = start_screen::title;
  // The savegame's file name (extension included) or the cutscene name;
  // empty for the title.
  std::string name;
  // The folder of the settings file and the savegames: a savegame's own
  // folder (empty for a bare file name, meaning the working folder), or
  // none for the configuration folder.
  std::optional<path_t> data_folder;
  bool stress_test = false;
};

// From the arguments, program path first. "play" and a name at the end
// choose the cutscene; else a last argument longer than the savegame
// extension and ending in it chooses that savegame. The arguments before
// the chosen ones are scanned for "--stress-test".
start_mode choose_start_mode(const std::vector<std::string>& arguments);

}  // namespace corvane::vantrel
