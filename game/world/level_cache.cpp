// The levels by name, each built from its area's room on first request.
#include <map>
#include <stdexcept>

#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/world/area.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

// A level points into the map cache, which the SDL guard empties when it
// ends; the levels built under that guard go with it.
void release_levels() { level_cache().clear(); }

}  // namespace

boost::shared_ptr<Level> find_level(const std::string& name) {
  boost::shared_ptr<Level>& cached = level_cache()[name];
  if (cached) return cached;
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) {
    error_log("Level does not exist: '%s'", name);
    return cached;
  }
  const std::string area_name = name.substr(0, slash), room = name.substr(slash + 1);
  const boost::shared_ptr<game_area> area = get_area(area_name);
  const auto found = area->rooms.find(room);
  if (found == area->rooms.end()) throw std::runtime_error("Room not found in area: '" + room + "'");
  cached = boost::shared_ptr<Level>(new Level(area_name, room, *area, found->second));
  add_shutdown_hook(release_levels);
  return cached;
}

bool level_exists(const std::string& name) {
  if (const auto cached = level_cache().find(name); cached != level_cache().end() && cached->second) return true;
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) return false;
  const std::string area_name = name.substr(0, slash);
  if (!is_plain_name(area_name) || !resource_archive.exists("areas/" + area_name + ".txt")) return false;
  return get_area(area_name)->rooms.count(name.substr(slash + 1)) != 0;
}

}  // namespace corvane::vantrel
