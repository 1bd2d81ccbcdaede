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
// save_name_from_path for the file that savegame_path gives its name only:
// another ("a b" for "a_b") would open, and be saved over as, a different
// file or none. The same error for any other.
std::string save_name_of_file(const std::string& file_name);

// A save that could not be written; what() is the reason, one line.
class save_failed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the stream as the current save's file: to "<file>.new", flushed to
// the disk, then the old file copied whole over "<file>.bak" the same way,
// then renamed over the file, so the file always holds a whole save and the
// backup a whole older one. A failed write throws save_failed and leaves the
// file and its backup as they were (a failed rename, after the backup,
// leaves the backup equal to the file). A failed backup only logs and keeps
// the old backup; a file that does not read cleanly (one whose read failed
// in this process, or that is no whole savegame blob with its header) is
// never made the backup. A failing check whether the file exists propagates.
void write_savegame_file(const std::string& stream);

// Which copy of a save to read.
enum class save_copy { file, backup };
// Makes name the current save and loads it. The file's failures and the
// header's pass on; a deserializer error in the state ends the half-loaded
// game, with everything it read freed, logs it and returns normally.
// A save whose level does not exist is refused the same way but passes on.
void read_savegame_file(const std::string& save_name);
// read_savegame_file with every failure passed on, for the windows that
// show the reason.
void read_savegame_or_throw(const std::string& save_name, save_copy copy = save_copy::file);
// read_savegame_or_throw with every failure caught: nothing when the game
// is loaded, else the reason in one line, with no game running.
std::optional<std::string> savegame_read_failure(const std::string& save_name, save_copy copy = save_copy::file);
void load_game(const std::string& file_name);

// The save and its backup.
void delete_save(const std::string& save_name);
bool backup_exists(const std::string& save_name);
// Whether the save's file is there: any status but a missing file counts,
// so one that cannot be read is not overwritten unasked. A failing check
// propagates.
bool save_exists(const std::string& save_name);
// The names (save_name_of_file) of the savegame files of the user data
// folder, in listing order; every other file is skipped and left on disk.
std::vector<std::string> saved_game_names();
bool has_saved_games();
// Lets the player pick a save and, once confirmed, deletes it; nothing
// happens without saves.
void delete_saved_game_menu();

namespace seams {
// Tests only: asked before the check whether the file exists ("status")
// and before the backup reads it ("read"); true makes that step fail. The
// steps of the write and of the backup's copy are those of
// replace_file_durably's seam.
extern std::function<bool(const char* step)> savegame_step_fails;
}  // namespace seams

}  // namespace corvane::vantrel::game
