#include "game/world/savegame_file.hpp"

#include <boost/filesystem.hpp>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>

#include "game/script/deserializer.hpp"
#include "game/script/value_holder.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/game_state.hpp"
#include "game/world/minimap_image.hpp"
#include "game/world/state_stream.hpp"
#include "util/binary_io.hpp"
#include "util/durable_file.hpp"
#include "util/fs/path.hpp"
#include "util/log_format.hpp"
#include "util/regular_file.hpp"

namespace corvane::vantrel::game {

namespace seams {
std::function<bool(const char* step)> savegame_step_fails;
}  // namespace seams

namespace {

namespace bfs = boost::filesystem;

constexpr std::size_t max_save_name_length = 32;
const std::string extension = savegame_extension;
const char illegal_file_name[] = "Illegal savegame file name";

bool ascii_alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// True when the test seam fails the step.
bool fails(const char* step) { return seams::savegame_step_fails && seams::savegame_step_fails(step); }

class step_failed : public std::runtime_error {
 public:
  explicit step_failed(const char* step) : std::runtime_error(std::string("failed step: ") + step) {}
};

void check_step(const char* step) {
  if (fails(step)) throw step_failed(step);
}

bfs::path savegame_file(const std::string& save_name) {
  return user_data_directory() / bfs::path(savegame_path(save_name));
}

bfs::path with_suffix(const bfs::path& file, const char* suffix) { return bfs::path(file.native() + suffix); }

bool exists_now(const bfs::path& file) {
  if (fails("status")) throw bfs::filesystem_error("status", file, boost::system::errc::make_error_code(boost::system::errc::io_error));
  return bfs::status(file).type() != bfs::file_not_found;
}

void remove_quietly(const bfs::path& file) {
  boost::system::error_code ignored;
  bfs::remove(file, ignored);
}

// Files of saves whose last read in this process failed: such a file is
// never made the backup, so the game recovered from the backup keeps it.
std::set<std::string>& unreadable_files() {
  static std::set<std::string> files;
  return files;
}

// The bytes of F when they hold a whole savegame blob with its header,
// else nothing.
std::optional<std::string> whole_save(const bfs::path& file) {
  check_step("read");
  std::string bytes;
  if (read_regular_file(file, bytes) != regular_read::done) return std::nullopt;
  std::istringstream blob(bytes);
  std::string stream;
  read_binary(blob, stream);
  if (!blob || blob.peek() != std::char_traits<char>::eof()) return std::nullopt;
  try {
    deserializer header(stream, savegame_stream_id);
  } catch (const deserializer::error&) {
    return std::nullopt;
  }
  return bytes;
}

// B becomes a whole copy of F, written beside it and renamed over it, or
// stays as it was; F stays in place. A file that does not read cleanly is
// never copied: B may be the only good copy of the game.
void back_up(const bfs::path& file, const bfs::path& backup) {
  if (unreadable_files().count(file.native())) throw std::runtime_error("the savegame file could not be read");
  const std::optional<std::string> bytes = whole_save(file);
  if (!bytes) throw std::runtime_error("the savegame file is not a whole savegame");
  replace_file_durably(backup, *bytes);
}

// A refused save is ended and freed whole: the objects it read may hold
// each other in cycles that counting never frees, and its bubbles hold
// its objects.
void free_refused_save(const deserializer& reader) {
  for (const object_ptr& read : reader.objects_read())
    if (read->holds_values()) static_cast<value_holder&>(*read).drop_references();
  current().speech_bubbles.clear();
  end_session();
}

// Ends read_save when a damaged state ended the game quietly.
struct quietly_ended {};

// Reasons are shown on one line.
std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

bool valid_save_name(const std::string& name) {
  if (name.empty() || name.size() > max_save_name_length || !ascii_alnum(name[0])) return false;
  for (char c : name)
    if (!ascii_alnum(c) && c != ' ' && c != '\'' && c != '-' && c != '.') return false;
  return true;
}

bool save_name_character(char c) {
  return (ascii_alnum(c) && c != '9') || c == ' ' || c == '-' || c == '\'' || c == '.';
}

std::string savegame_path(const std::string& save_name) {
  std::string out;
  for (char c : save_name) switch (c) {
      case '-': out += "--"; break;
      case '/': out += "-1"; break;
      case '\'': out += "-0"; break;
      case ' ': out += '_'; break;
      default: out += c;
    }
  return out + extension;
}

std::string save_name_from_path(const std::string& file_name) {
  if (file_name.size() <= extension.size() ||
      file_name.compare(file_name.size() - extension.size(), extension.size(), extension) != 0)
    throw std::runtime_error(illegal_file_name);
  const std::string coded = file_name.substr(0, file_name.size() - extension.size());
  std::string name;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    const char c = coded[i];
    if (c == '_') {
      name += ' ';
    } else if (c == '-' && i + 1 < coded.size()) {
      const char next = coded[++i];
      if (next == '0')
        name += '\'';
      else if (next == '1')
        name += '/';
      else if (next == '-')
        name += '-';
      else
        name += {c, next};
    } else {
      name += c;
    }
  }
  if (!valid_save_name(name)) throw std::runtime_error(illegal_file_name);
  return name;
}

std::string save_name_of_file(const std::string& file_name) {
  std::string name = save_name_from_path(file_name);
  if (savegame_path(name) != file_name) throw std::runtime_error(illegal_file_name);
  return name;
}

void write_savegame_file(const std::string& stream) {
  const bfs::path file = savegame_file(current().save_name);
  const bool had_file = exists_now(file);
  std::ostringstream blob;
  write_binary(blob, stream);
  try {
    replace_file_durably(file, blob.str(), [&] {
      if (!had_file) return;
      try {
        back_up(file, with_suffix(file, ".bak"));
      } catch (const std::exception& e) {
        error_log("Error backing up savegame file: %s", e.what());
      }
    });
  } catch (const replace_error& e) {
    const char* logged =
        std::strcmp(e.step, "open") == 0 ? "Unable to open savegame file for writing" : "Error writing savegame file";
    error_log(logged);
    throw save_failed(std::string(logged) + ": " + e.what());
  }
  unreadable_files().erase(file.native());
}

namespace {

// Loads the save; a damaged state or a missing level ends the half-loaded
// game, freed, and passes on unless quiet_damage makes a deserializer
// error end it quietly. The file's other failures pass on as they are.
void read_save(const std::string& save_name, save_copy copy, bool quiet_damage) {
  state& s = current();
  s.save_name = save_name;
  bfs::path file = savegame_file(save_name);
  if (copy == save_copy::backup) file = with_suffix(file, ".bak");
  std::string bytes;
  const regular_read status = read_regular_file(file, bytes);
  if (status == regular_read::cannot_open) throw std::runtime_error("Unable to open savegame file for reading");
  std::istringstream in(std::move(bytes));
  std::string stream;
  if (status == regular_read::done) read_binary(in, stream);
  if (status != regular_read::done || !in) throw std::runtime_error("Error reading savegame file");
  deserializer reader(stream, savegame_stream_id);
  try {
    load_state(reader);
    // A game without its level would run on a black screen.
    if (!current_level()) throw std::runtime_error("Level does not exist: '" + s.level_name + "'");
    reader.read_string(s.snapshot);
  } catch (const std::exception& e) {
    error_log("%s", e.what());
    free_refused_save(reader);
    if (quiet_damage && dynamic_cast<const deserializer::error*>(&e)) throw quietly_ended();
    throw;
  }
  // A minimap that cannot be drawn is left out: the game plays without it.
  if (!s.minimap.current_map.empty() && !minimap_exists(s.minimap.current_map)) {
    error_log("Minimap not found: '%s'; the game goes on without it", s.minimap.current_map);
    s.minimap.current_map.clear();
  }
}

// read_save, remembering whether the save's own file read.
void read_and_note(const std::string& save_name, save_copy copy, bool quiet_damage) {
  const std::string file = savegame_file(save_name).native();
  try {
    read_save(save_name, copy, quiet_damage);
  } catch (...) {
    if (copy == save_copy::file) unreadable_files().insert(file);
    throw;
  }
  if (copy == save_copy::file) unreadable_files().erase(file);
}

}  // namespace

void read_savegame_file(const std::string& save_name) {
  try {
    read_and_note(save_name, save_copy::file, true);
  } catch (const quietly_ended&) {
  }
}

void read_savegame_or_throw(const std::string& save_name, save_copy copy) { read_and_note(save_name, copy, false); }

std::optional<std::string> savegame_read_failure(const std::string& save_name, save_copy copy) {
  try {
    read_savegame_or_throw(save_name, copy);
    return std::nullopt;
  } catch (const std::exception& e) {
    end_session();
    error_log("Savegame '%s' cannot be read: %s", save_name, e.what());
    return one_line(e.what());
  }
}

void load_game(const std::string& file_name) { read_savegame_file(save_name_from_path(file_name)); }

void delete_save(const std::string& save_name) {
  const fs::path file = fs::path(user_data_directory()) / savegame_path(save_name);
  file.remove();
  // The backup is the same game: the player deleted it too.
  remove_quietly(with_suffix(savegame_file(save_name), ".bak"));
}

bool backup_exists(const std::string& save_name) {
  boost::system::error_code ignored;
  return bfs::is_regular_file(with_suffix(savegame_file(save_name), ".bak"), ignored);
}

bool save_exists(const std::string& save_name) { return exists_now(savegame_file(save_name)); }

std::vector<std::string> saved_game_names() {
  std::vector<std::string> names;
  for (const std::string& file_name : fs::path(user_data_directory()).list()) try {
      names.push_back(save_name_of_file(file_name));
    } catch (const std::runtime_error&) {
      // Not a savegame: the backups, the settings and everything else.
    }
  return names;
}

bool has_saved_games() { return !saved_game_names().empty(); }

void delete_saved_game_menu() {
  const std::vector<std::string> names = saved_game_names();
  if (names.empty()) return;
  const int choice = run_pulldown_choice_menu(names, 0);
  if (choice < 0 || choice >= static_cast<int>(names.size())) return;
  const std::string& name = names[static_cast<std::size_t>(choice)];
  if (run_pulldown_choice_menu({"Delete '" + name + "'", "Cancel"}, 0) == 0) delete_save(name);
}

}  // namespace corvane::vantrel::game
