// An area: one file "areas/<name>.txt" with the display name, the map-code
// scripts and the rooms. The rooms are kept as token ranges and parsed into
// levels only when first entered. Built once per name and never changed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/script/token.hpp"
#include "game/script/token_cursor.hpp"
#include "game/world/level.hpp"

namespace corvane::vantrel {

class symbol_table;

class game_area {
 public:
  // Reads and parses the file; a missing file (or imported area) throws the
  // archive's file_not_found, a name that is no plain name
  // (util/plain_name.hpp) std::runtime_error. Statement errors are logged
  // and skipped.
  explicit game_area(const std::string& name);
  game_area(const game_area&) = delete;
  game_area& operator=(const game_area&) = delete;

  // Per map code, compiled with the parameters x, y and flag_id.
  map_code_handlers handlers;
  // The file's tokens; the room ranges point into them.
  std::vector<token> tokens;
  std::map<std::string, token_cursor> rooms;
  std::string file_name;  // the name it was requested by
  std::string name;       // the display name; empty if none

 private:
  void parse_statement(token_cursor& c);
};

// The cached area, parsed on first request.
boost::shared_ptr<game_area> get_area(const std::string& name);
// The levels by name; find_level fills it.
std::map<std::string, boost::shared_ptr<Level>>& level_cache();

// Empties the area and level caches; levels held elsewhere live on. For
// programs that read many area files in one run (the fuzzer).
void clear_area_caches();

// What the area, room and game scripts are compiled against: the game's
// built-ins, without object context.
const symbol_table& area_symbols();

// Logs a data-file parse error and moves past the statement it stopped in.
void log_and_skip(const std::exception& error, token_cursor& c);

}  // namespace corvane::vantrel
