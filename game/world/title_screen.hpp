// The screen between games: a drifting cave behind the title picture, the
// version and notices, the title music, and the title menu from which games
// start and run to their end inside the screen's step.
#pragma once

#include <string>
#include <vector>

#include "game/ui/interaction.hpp"
#include "game/ui/tile_ref.hpp"

namespace corvane::vantrel {

class IntroInteraction : public Interaction {
 public:
  // The "drow_cavern1" map scrolled by the clock (1/64 pixel per ms), the
  // "title" tile over it and the version text in grey at the bottom left.
  void draw() override;
  // Starts the "main" music, answers F1 with the help, and opens the title
  // menu while any action is held (so it reopens at once when a screen
  // returns with a key still down). 2 once "Quit" is chosen.
  int step() override;

 private:
  // Looked up on the first draw. Not shared between screens: the tile
  // cache lets its tile sets go when SDL stops, and a reference kept from
  // one SDL session into the next would point into a freed set.
  tile_ref title_picture{"title", 0};
};

// "Version " and the version, then the two notice lines, each line ended.
std::string title_screen_text();

// Entry by entry, as the title menu lists them.
extern const std::vector<std::string> title_menu_labels;
inline constexpr int title_choice_quit = 6;

// "Intro", "Chapter I" ... "Conclusion", and the cutscenes each plays.
struct viewable_chapter {
  std::string label;
  std::vector<std::string> cutscenes;
};
extern const std::vector<viewable_chapter> viewable_chapters;

// What a title menu choice other than "Quit" does; -1 (a cancel) nothing.
// "Visit Website" hands the product's address to the desktop and ends the
// program through quit_exception.
void act_on_title_choice(int choice);

// The "View" menu: the chapters up to max_chapter can be chosen and play
// their cutscenes; afterwards the title music is current again.
void view_cutscenes();

// The intro cutscene, then the title screen until "Quit".
void run_title_screen();
// The savegame of that file name in the user data folder, played to its
// end, then the title screen without the intro; when loading leaves no game
// running, run_title_screen.
void run_saved_game(const std::string& file_name);

}  // namespace corvane::vantrel
