/*
 * Takes the player from the title menus into a running level. The menu function either loads a
 * save or gathers name, difficulty and chapter, and hands the last two to the start function. That
 * one resets the shared game state, lets the script's event fill it in, and reads back from the
 * same state which level to enter.
 */
#include "game/world/new_game.hpp"

#include <utility>

#include "game/ui/menu.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/game_script.hpp"
#include "game/world/game_state.hpp"
#include "game/world/generic_execution_context.hpp"
#include "game/world/max_chapter.hpp"
#include "game/world/save_name_interaction.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/state_stream.hpp"

namespace corvane::vantrel::game {

const std::vector<std::string> difficulty_labels{"Easy", "Normal", "Hard"};
const std::vector<std::string> chapter_labels{"Chapter I",  "Chapter II", "Chapter III", "Chapter IV",
                                              "Chapter V",  "Chapter VI", "Chapter VII"};

namespace {

constexpr int normal_difficulty = 1;
constexpr int help_hint_ticks = 128;

// Chapter I always; a later one once the story has reached it.
int run_chapter_menu() {
  const int reached = max_chapter();
  menu_list chapters;
  // With reached at 3, entries 0 to 2 are open; at 0 the first still is.
  for (int i = 0; i < static_cast<int>(chapter_labels.size()); ++i)
    chapters.add_text(chapter_labels[static_cast<std::size_t>(i)], i == 0 || i < reached);
  return run_pulldown_menu(chapters);
}

}  // namespace

void start_new_game(int difficulty, int chapter) {
  state& s = current();
  // Emptied before the script runs, since a name left over would pass for the script's own choice
  // below.
  s.pending_level_name.clear();
  s.game_variables.clear();
  s.level_flags.clear();
  actors().new_inventory();
  s.frame_count = 0;
  s.game_ended = false;
  // Set after the clearing above and before the event, so the script can read both.
  game_variable("difficulty") = difficulty;
  game_variable("chapter") = chapter;
  const game_script& setup = script();
  if (setup.new_game.code) {
    GenericExecutionContext context(nullptr, 0);
    setup.new_game.execute(context, {});
  }
  // Filled after the event, so maximums the script changes count.
  s.life = s.max_life;
  s.mana = s.max_mana;
  if (s.pending_level_name.empty()) {
    s.game_ended = true;
    return;
  }
  // The request is emptied before the level is entered, so it is not still pending afterwards.
  const std::string level = std::exchange(s.pending_level_name, std::string());
  enter_level(level, s.pending_level_entry);
  save_or_notify(take_snapshot);
  s.snapshot_requested = false;
  s.help_hint_timer = help_hint_ticks;
}

void new_game_menu() {
  state& s = current();
  s.auto_save_allowed = true;
  std::vector<std::string> entries{"New Game"};
  const std::vector<std::string> saves = saved_game_names();
  entries.insert(entries.end(), saves.begin(), saves.end());
  const int choice = run_pulldown_choice_menu(entries, 0);
  if (choice < 0) return;
  if (choice > 0) {
    // Entry 0 is "New Game", so choice 3 is saves[2].
    load_chosen_save(saves[static_cast<std::size_t>(choice - 1)]);
    return;
  }
  s.minimap = minimap_state{};
  s.save_name.clear();
  if (run_save_name_window() < 0) return;
  const int difficulty = run_pulldown_choice_menu(difficulty_labels, normal_difficulty);
  if (difficulty < 0) return;
  const int chapter = run_chapter_menu();
  if (chapter < 0) return;
  start_new_game(difficulty, chapter);
}

}  // namespace corvane::vantrel::game
