#include "tools/content/check/content_check.hpp"

#include <exception>
#include <regex>
#include <vector>

#include "game/actors/monster_desc.hpp"
#include "game/actors/particle_types.hpp"
#include "game/script/lexer.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/world/area.hpp"
#include "game/world/game_script.hpp"
#include "game/world/level.hpp"
#include "tools/content/check/content_references.hpp"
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

  // The error with the place its text names, else `file` and `line`.
  std::optional<content_error> error(const std::string& file, int line) const {
    if (!first) return std::nullopt;
    std::string text = first->substr(first->find("] ") == std::string::npos ? 0 : first->find("] ") + 2);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    static const std::regex parse_place(R"re(\[File: '([^']*)' Line: (\d+))re");
    static const std::regex lexer_place(R"re(Lexer error in file "([^"]*)" at line (\d+))re");
    std::smatch place;
    if (std::regex_search(text, place, parse_place) || std::regex_search(text, place, lexer_place))
      return content_error{place[1], std::stoi(place[2]), text};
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

class checker {
 public:
  std::optional<content_error> run() {
    for (const char* table : {"game.txt", "items.txt", "missiles.txt", "particles.txt"})
      if (!resource_archive.exists(table)) return content_error{table, 0, "the file is missing"};
    if (auto failed = read_scripts()) return failed;
    if (auto failed = guarded("items.txt", [&] { names.emplace(); })) return failed;
    if (auto failed = references()) return failed;
    if (auto failed = load_scripts()) return failed;
    return entry_points();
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
          failed = guarded(file.path, [&] { vantrel::find_level(file.area + "/" + room); }, range.current().line);
          if (failed) return failed;
        }
      } else if (file.path.starts_with("monsters/")) {
        failed = guarded(file.path, [&] { vantrel::parse_monster_desc(text, file.path); });
      } else if (file.path == "particles.txt") {
        failed = guarded(file.path, [&] { vantrel::particle_types{text}; });
      } else if (file.path == "game.txt") {
        failed = guarded(file.path, [&] { vantrel::parse_game_script(text); });
      }
      if (failed) return failed;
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

  first_logged_error log;
  std::vector<script_file> scripts;
  std::optional<content_names> names;
  std::vector<content_reference> entries;
};

}  // namespace

std::optional<content_error> check_content() { return checker().run(); }

std::string content_error_text(const content_error& error) {
  return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace corvane::content
