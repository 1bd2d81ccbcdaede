#include "core/config_dir.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <boost/filesystem/operations.hpp>
#include <boost/functional/hash.hpp>
#include <boost/unordered_map.hpp>

#include "core/product.hpp"
#include "util/command_line.hpp"

namespace corvane {

namespace {

struct config_dir_state {
  // Set at the very start of the initialisation, never cleared.
  bool initialized = false;
  // Empty until the initialisation stores a value.
  path_t folder;
};

config_dir_state& state() {
  static config_dir_state instance;
  return instance;
}

// SDL's folder, with its final separator; empty when SDL knows none.
path_t preferences_folder(const std::string& title) {
  char* sdl_folder = SDL_GetPrefPath("Corvane", title.c_str());
  if (!sdl_folder) return {};
  const std::string text = sdl_folder;
  SDL_free(sdl_folder);
  return to_path_creating_parent(text);
}

// The candidate, now existing, or `fallback` when it cannot be made.
path_t created_or(const path_t& candidate, const path_t& fallback) {
  if (candidate.empty()) return fallback;
  try {
    boost::filesystem::create_directories(candidate);
    return candidate;
  } catch (const boost::filesystem::filesystem_error&) {
    return fallback;
  }
}

}  // namespace

path_t find_config_dir(const std::string& title) {
  return find_config_dir(command_line_option(qstring("config-dir")), title);
}

path_t find_config_dir(const option_values& config_dir_values, const std::string& title) {
  for (const boost::optional<qstring>& value : config_dir_values)
    if (value) return to_path_creating_parent(value->str()) / to_path(title);
  return preferences_folder(title);
}

void init_config_dir(const std::string& /*identifier*/, const std::string& title) {
  config_dir_state& s = state();
  if (s.initialized) return;
  s.initialized = true;
  s.folder = boost::filesystem::initial_path();
  s.folder = created_or(find_config_dir(title), s.folder);
}

const path_t& get_config_dir() {
  if (!state().initialized) init_config_dir(product_identifier, product_title);
  return state().folder;
}

const fs::path& get_config_path() {
  static const fs::path config_path(state().folder);
  return config_path;
}

const fs::path& get_config_path_for(const std::string& title) {
  // Node-based: references to the values stay valid as entries are added.
  static boost::unordered_map<std::string, fs::path, boost::hash<std::string>> folders;
  fs::path& entry = folders[title];
  if (entry.empty()) entry = fs::path(find_config_dir(title));
  return entry;
}

const fs::path& get_shared_path() {
  static const fs::path shared = [] {
    if (!config_hook()) return get_config_path() / "shared";
    // "STEAM" is never mounted, so only the secondary alternatives remain.
    fs::path steam("STEAM");
    steam &= get_config_path() / "shared";
    return steam;
  }();
  return shared;
}

}  // namespace corvane
