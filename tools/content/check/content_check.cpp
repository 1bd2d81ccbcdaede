#include "tools/content/check/content_check.hpp"

#include <cstdio>
#include <exception>
#include <regex>
#include <set>
#include <vector>

#include "game/actors/monster_desc.hpp"
#include "game/actors/particle_types.hpp"
#include "game/script/lexer.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/area.hpp"
#include "game/world/game_script.hpp"
#include "game/world/level.hpp"
#include "game/world/map_codes.hpp"
#include "tools/content/check/compiler_places.hpp"
#include "tools/content/check/content_names.hpp"
#include "tools/content/check/content_references.hpp"
#include "tools/content/check/map_sources.hpp"
#include "tools/content/check/tile_indices.hpp"
#include "util/log.hpp"

namespace corvane::content {

namespace {

using vantrel::resource_archive;

// The first line the game's readers log as an error while it is alive.
class first_logged_error : public logger {
 public:
  first_logged_error() { set_registered(true); }
  ~first_logged_error() override { set_registered(false); }
  first_logged_error(const first_logged_error&) = delete;
  first_logged_error& operator=(const first_logged_error&) = delete;

  void write(int level, const std::string& line) override {
    if (level >= log_error && !first) first = line;
  }

  // The error with the place its text names, else `file` and `line`. The
  // place leaves the text, which the error's own place says once.
  std::optional<content_error> error(const std::string& file, int line) const {
    if (!first) return std::nullopt;
    std::string text = first->substr(first->find("] ") == std::string::npos ? 0 : first->find("] ") + 2);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    static const std::regex parse_place(R"re( \[File: '([^']*)' Line: (\d+) Column: (\d+)\])re");
    static const std::regex lexer_place(R"re(Lexer error in file "([^"]*)" at line (\d+), column (\d+))re");
    std::smatch place;
    if (std::regex_search(text, place, parse_place))
      return content_error{place[1], std::stoi(place[2]), place.prefix().str() + place.suffix().str()};
    if (std::regex_search(text, place, lexer_place))
      return content_error{place[1], std::stoi(place[2]),
                           place.prefix().str() + "Lexer error at column " + place[3].str() + place.suffix().str()};
    return content_error{file, line, text};
  }

 private:
  std::optional<std::string> first;
};

struct script_file {
  std::string path;
  std::string area;  // the area an area file defines; empty for other files
  std::vector<vantrel::token> tokens;
};

std::vector<std::string> files_below(const std::string& folder, const std::string& extension) {
  std::vector<std::string> paths;
  for (const std::string& path : resource_archive.list(folder))
    if (path.ends_with(extension)) paths.push_back(path);
  return paths;
}

std::string area_of(const std::string& path) { return path.substr(6, path.size() - 6 - 4); }

std::string map_code_text(int code) {
  char text[16];  // room for any int, so the optimiser sees no truncation
  std::snprintf(text, sizeof text, "0x%02x", code);
  return text;
}

class checker {
 public:
  explicit checker(const std::string& map_sources) : map_sources(map_sources) {}

  std::optional<content_error> run() {
    for (const char* table : {"game.txt", "items.txt", "missiles.txt", "particles.txt"})
      if (!resource_archive.exists(table)) return content_error{table, 0, "the file is missing"};
    if (auto failed = read_scripts()) return failed;
    if (auto failed = read_areas()) return failed;
    // Before the tables are read: a missile's size may come from its tile.
    if (auto failed = tile_indices(false)) return failed;
    if (auto failed = guarded("items.txt", [&] { names.emplace(); })) return failed;
    if (auto failed = references()) return failed;
    if (auto failed = map_tile_sets()) return failed;
    if (auto failed = load_scripts()) return failed;
    if (auto failed = tile_indices(true)) return failed;
    if (auto failed = entry_points()) return failed;
    return map_codes();
  }

 private:
  // Runs `step`; what it logs or throws is the error, placed at `file`:`line`
  // where its text names no place.
  template <class step_function>
  std::optional<content_error> guarded(const std::string& file, step_function step, int line = 0) {
    try {
      step();
    } catch (const std::exception& e) {
      if (auto logged = log.error(file, line)) return logged;
      return content_error{file, line, e.what()};
    }
    return log.error(file, line);
  }

  // guarded over a script, whose compiler's mistakes named by a word alone
  // are placed at the word.
  template <class step_function>
  std::optional<content_error> guarded(const script_file& file, step_function step, int line = 0) {
    std::optional<content_error> failed = guarded(file.path, step, line);
    if (failed) {
      vantrel::extend_monster_symbol_table();
      const vantrel::symbol_table& symbols =
          file.path.starts_with("monsters/") ? vantrel::monster_symbol_table() : vantrel::area_symbols();
      if (auto placed = compiler_error_at_word(failed->message, file.tokens, symbols, line)) return placed;
    }
    return failed;
  }

  std::optional<content_error> read_scripts() {
    std::vector<std::string> paths = files_below("areas/", ".txt");
    for (const std::string& path : files_below("monsters/", ".txt")) paths.push_back(path);
    for (const char* table : {"items.txt", "missiles.txt", "particles.txt", "game.txt"}) paths.emplace_back(table);
    for (const std::string& path : paths) {
      script_file& file = scripts.emplace_back();
      file.path = path;
      if (path.starts_with("areas/")) file.area = area_of(path);
      if (auto failed = guarded(path, [&] { vantrel::tokenize(resource_archive.read_text(path), file.tokens, path); }))
        return failed;
    }
    return std::nullopt;
  }

  // The areas' own scripts (their map-code handlers), before anything reads
  // an area for its rooms.
  std::optional<content_error> read_areas() {
    for (const script_file& file : scripts)
      if (!file.area.empty())
        if (auto failed = guarded(file, [&] { vantrel::get_area(file.area); })) return failed;
    return std::nullopt;
  }

  std::optional<content_error> references() {
    std::vector<content_reference> found;
    for (const script_file& file : scripts)
      for (content_reference& r : token_references(file.tokens, file.area)) found.push_back(std::move(r));
    for (const std::string& path : files_below("cutscenes/", ".txt"))
      for (content_reference& r : cutscene_references(resource_archive.read_text(path), path))
        found.push_back(std::move(r));
    for (const content_reference& r : found) {
      if (!names->has(r.kind, r.name))
        return content_error{r.file, r.line, "unknown " + kind_text(r.kind) + " '" + r.name + "'"};
      if (r.entry >= 0) entries.push_back(r);
    }
    return std::nullopt;
  }

  // Each through the reader the game uses for it, which compiles its scripts.
  std::optional<content_error> load_scripts() {
    for (const script_file& file : scripts) {
      const std::string text = resource_archive.read_text(file.path);
      std::optional<content_error> failed;
      if (!file.area.empty()) {
        for (const auto& [room, range] : vantrel::get_area(file.area)->rooms) {
          failed = guarded(file, [&] { vantrel::find_level(file.area + "/" + room); }, range.current().line);
          if (failed) return failed;
        }
      } else if (file.path.starts_with("monsters/")) {
        failed = guarded(file, [&] { vantrel::parse_monster_desc(text, file.path); });
      } else if (file.path == "particles.txt") {
        failed = guarded(file, [&] { vantrel::particle_types{text}; });
      } else if (file.path == "game.txt") {
        failed = guarded(file, [&] { vantrel::parse_game_script(text); });
      }
      if (failed) return failed;
    }
    return std::nullopt;
  }

  // The tiles the appearances name: of the monster files once the game has
  // read them, else of the tables.
  std::optional<content_error> tile_indices(bool monster_files) {
    const std::set<std::string> tile_sets = tile_set_names();
    for (const script_file& file : scripts) {
      const bool table = file.path == "items.txt" || file.path == "missiles.txt" || file.path == "particles.txt";
      if (monster_files ? !file.path.starts_with("monsters/") : !table) continue;
      if (auto failed = missing_tile(file.path, resource_archive.read_text(file.path), file.tokens, tile_sets))
        return failed;
    }
    return std::nullopt;
  }

  // A door or exit leads to an entry point its room's map has (where the
  // heroine spawns); overland rooms number their entries otherwise.
  std::optional<content_error> entry_points() {
    for (const content_reference& r : entries) {
      const auto level = vantrel::find_level(r.name);
      if (level->flags & vantrel::Level::overland) continue;
      if (r.entry >= vantrel::Level::door_count || level->doors[static_cast<std::size_t>(r.entry)].tile_x < 0)
        return content_error{r.file, r.line,
                             "room '" + r.name + "' has no entry point " + std::to_string(r.entry) + " on its map"};
    }
    return std::nullopt;
  }

  // A map's tile set, looked up at the source's line before a room's layer
  // loads the map (whose error would name the layer).
  std::optional<content_error> map_tile_sets() {
    if (map_sources.empty()) return std::nullopt;
    for (const std::string& path : files_below("maps/", ".vantrel_map")) {
      const auto source = read_map_source(map_sources, path.substr(5, path.size() - 5 - 12));
      if (source && !names->has(content_kind::tile_set, source->places.tileset))
        return content_error{source->path, source->places.tileset_line,
                             "unknown tile set '" + source->places.tileset + "'", true};
    }
    return std::nullopt;
  }

  // Every code of a room's map from 32 on runs its area's handler when the
  // view reaches it, as the game reads it (map_codes.hpp); one without a
  // handler leaves a hole in the room.
  std::optional<content_error> map_codes() {
    for (const script_file& file : scripts) {
      if (file.area.empty()) continue;
      for (const auto& [room, range] : vantrel::get_area(file.area)->rooms) {
        const auto level = vantrel::find_level(file.area + "/" + room);
        std::set<int> codes;
        for (int y = 0; y < level->map->height(); ++y)
          for (int x = 0; x < level->map->width(); ++x) codes.insert(level->map->code_at(x, y));
        for (const int code : codes) {
          const int handler = vantrel::map_code_handler(code, level->flags & vantrel::Level::overland);
          if (code < vantrel::first_handled_code || level->handlers[static_cast<std::size_t>(handler)].code) continue;
          content_error error{"maps/" + level->map->name() + ".vantrel_map", 0,
                              "map code " + map_code_text(code) + " has no handler in area '" + file.area + "'"};
          if (const auto source = map_sources.empty() ? std::nullopt : read_map_source(map_sources, level->map->name())) {
            error.file = source->path;
            error.named_in_full = true;
            if (const auto line = source->places.code_lines.find(code); line != source->places.code_lines.end())
              error.line = line->second;
          }
          return error;
        }
      }
    }
    return std::nullopt;
  }

  std::string map_sources;
  first_logged_error log;
  std::vector<script_file> scripts;
  std::optional<content_names> names;
  std::vector<content_reference> entries;
};

}  // namespace

std::optional<content_error> check_content(const std::string& map_sources) { return checker(map_sources).run(); }

std::string content_error_text(const content_error& error) {
  return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace corvane::content
