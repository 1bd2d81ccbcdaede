// What the title menu's entries do.
#include <string>
#include <vector>

#include "core/product.hpp"
#include "core/shell_open.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/menu_list.hpp"
#include "game/ui/options_menu.hpp"
#include "game/ui/quit_exception.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/help_screen.hpp"
#include "game/world/max_chapter.hpp"
#include "game/world/new_game.hpp"
#include "game/world/play_cutscene.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/title_screen.hpp"

namespace corvane::vantrel {

// The order is that of title_choice, whose values are rows of this list, so the two must change
// together. "Quit" has no value there: the title screen handles it before act_on_title_choice is
// called.
const std::vector<std::string> title_menu_labels = {
    "Play game", "Delete saved game", "Visit Website", "Settings", "Instructions", "View", "Quit"};

// A row's position is also the chapter it needs, so inserting or moving a row changes what is
// unlocked. The cutscenes of a row play in the order listed.
const std::vector<viewable_chapter> viewable_chapters = {
    {"Intro", {"intro"}},
    {"Chapter I", {"chapter1a", "chapter1b"}},
    {"Chapter II", {"chapter2"}},
    {"Chapter III", {"chapter3"}},
    {"Chapter IV", {"chapter4"}},
    {"Chapter V", {"chapter5"}},
    {"Chapter VI", {"chapter6"}},
    {"Chapter VII", {"chapter7"}},
    {"Conclusion", {"conclusion"}},
};

namespace {

enum title_choice { play_game, delete_saved_game, visit_website, settings_menu, instructions, view };

}  // namespace

void act_on_title_choice(int choice) {
  switch (choice) {
    case play_game: game::new_game_menu(); break;
    case delete_saved_game: game::delete_saved_game_menu(); break;
    case visit_website:
      shell_open(product_web_address);
      // The exception leaves the switch, so no break is needed and the title screen does not
      // continue after the page is opened.
      throw quit_exception();
    case settings_menu: options_menu(); break;
    case instructions: show_help(0); break;
    case view: view_cutscenes(); break;
    // Other values, such as row 6 or a negative one, do nothing.
    default: break;
  }
}

void view_cutscenes() {
  // max_chapter counts from 1 and "Intro" is row 0, so row i needs chapter i.
  const int reached = max_chapter();
  menu_list list;
  // With 2 reached, rows 0 to 2 pass the test: "Intro", "Chapter I" and "Chapter II".
  for (std::size_t i = 0; i < viewable_chapters.size(); ++i)
    list.add_text(viewable_chapters[i].label, static_cast<int>(i) <= reached);
  // A result outside the rows plays nothing, but the title music is still requested below.
  const int choice = run_pulldown_menu(list);
  if (choice >= 0 && choice < static_cast<int>(viewable_chapters.size()))
    for (const std::string& name : viewable_chapters[static_cast<std::size_t>(choice)].cutscenes)
      play_cutscene(name, false);
  // A cutscene may have changed the music.
  play_music(get_music("main"));
}

}  // namespace corvane::vantrel
