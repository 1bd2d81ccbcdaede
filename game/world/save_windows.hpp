// What the player is told when a save cannot be read or written, and the
// choice of a save's backup when the save itself cannot be read.
#pragma once

#include <functional>
#include <string>

namespace corvane::vantrel::game {

inline constexpr char unreadable_save_text[] = "This saved game cannot be read.";
inline constexpr char unsaved_game_text[] = "The game could not be saved.";
inline constexpr char game_failure_text[] = "Something went wrong; the game returns to the title.";
inline constexpr char load_backup_label[] = "Load the previous save";

// Loads the save; when it cannot be read, a window says why and, when its
// backup reads, offers "Load the previous save" or "Cancel". Returns with
// the save or its backup loaded, or with no game running.
void load_chosen_save(const std::string& save_name);
// The same for a savegame file named on the command line.
void load_save_file(const std::string& file_name);

// Runs save; true when it wrote the game. A failed write (save_failed, or
// serialization_failed from the state's writer) shows the window with the
// reason.
bool save_or_explain(const std::function<void()>& save);
// Runs save; true when it wrote the game. A failed write, as above, shows
// the one-line overlay notice for a while and the game goes on.
bool save_or_notify(const std::function<void()>& save);

}  // namespace corvane::vantrel::game
