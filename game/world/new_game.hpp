// Starting play from the title screen: a saved game chosen, or a new game
// named, given a difficulty and a chapter, and set up by the game script;
// and running it.
#pragma once

#include <string>
#include <vector>

namespace corvane::vantrel::game {

// Labels by choice: the game variables "difficulty" (0 to 2) and "chapter"
// (0 to 6, 0 = Chapter I) hold the index.
extern const std::vector<std::string> difficulty_labels;
extern const std::vector<std::string> chapter_labels;

// "New Game" then the saved games; a save chosen is loaded, a new game is
// started. Backing out of any menu or of the name window starts nothing
// (the save name and the minimap are cleared before the name entry).
void new_game_menu();

// Empties the game's variables, flags and inventory, sets the two chosen
// variables, runs the game script's "new_game" event, fills life and mana
// and enters the level it asked for, with a first snapshot saved and the
// help hint shown. A script that names no level ends the game instead.
void start_new_game(int difficulty, int chapter);

// The game on the run loop until it ends; then the music stops. Closing the
// window saves a running game first (not while auto-saving is off, as
// during a cutscene), and the quit request goes on; when that save fails,
// a window says why and the game goes on. A quit made of a SIGTERM whose
// save fails throws std::runtime_error with the reason instead, so the run
// ends with status 1. Any other failure is logged and shown in a window;
// the game is left unsaved for the title to end.
void run();

}  // namespace corvane::vantrel::game
