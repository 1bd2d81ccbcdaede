// Savegame files: the save names, their file names in the user data folder,
// and the careful write that never leaves a save half written.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::vantrel::game {

inline constexpr char savegame_stream_id[] = "savegame";
inline constexpr char savegame_extension[] = ".ilvars_doziz_savegame";

// 1 to 32 bytes: a letter or digit, then letters, digits, spaces,
// apostrophes, hyphens and full stops.
bool valid_save_name(const std::string& name);
// What the name entry lets the player type; '9' is refused although saves
// named with it are valid.
bool save_name_character(char c);
// The file name (no folder): '-' "--", '/' "-1", '\'' "-0", ' ' '_'.
std::string savegame_path(const std::string& save_name);
// The inverse; std::runtime_error "Illegal savegame file name" for any
// file name that does not decode to a valid save name.
std::string save_name_from_path(const std::string& file_name);

// A save that could not be written; what() is the reason, one line.
class save_failed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the stream as the current save's file: to "<file>.new", flushed to
// the disk, then the old file kept as "<file>.bak", then renamed over the
// file, so the file always holds a whole save. A failed write throws
// save_failed and leaves the file and its backup as they were (a failed
// rename, after the backup, leaves the backup equal to the file); a failed
// backup only logs; a failing check whether the file exists propagates.
void write_savegame_file(const std::string& stream);

// Which copy of a save to read.
enum class save_copy { file, backup };
// Makes name the current save and loads it. Every failure passes on: the
// file's, the header's and, with the half-loaded game ended and everything
// it read freed, the state's.
void read_savegame_file(const std::string& save_name, save_copy copy = save_copy::file);
// read_savegame_file with every failure caught: nothing when the game is
// loaded, else the reason in one line, with no game running.
std::optional<std::string> savegame_read_failure(const std::string& save_name, save_copy copy = save_copy::file);
void load_game(const std::string& file_name);

// The save and its backup.
void delete_save(const std::string& save_name);
bool backup_exists(const std::string& save_name);
// Whether the save's file is there: any status but a missing file counts,
// so one that cannot be read is not overwritten unasked. A failing check
// propagates.
bool save_exists(const std::string& save_name);
// The names of the savegame files of the user data folder, in listing
// order; other files are skipped.
std::vector<std::string> saved_game_names();
bool has_saved_games();
// Lets the player pick a save and, once confirmed, deletes it; nothing
// happens without saves.
void delete_saved_game_menu();

namespace seams {
// Tests only: asked before each step of the backup ("status", "remove",
// "link"); true makes that step fail. The steps of the write itself are
// those of replace_file_durably's seam.
extern std::function<bool(const char* step)> savegame_step_fails;
}  // namespace seams

}  // namespace corvane::vantrel::game
