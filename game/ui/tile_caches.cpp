// The process-wide tile set and tile map caches: ordered by name, filled on
// first request, never reloaded. Main thread only.
#include <map>

#include "game/ui/sdl_guard.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

std::map<std::string, boost::shared_ptr<TileSet>>& tileset_cache() {
  static std::map<std::string, boost::shared_ptr<TileSet>> cache;
  return cache;
}

std::map<std::string, boost::shared_ptr<TileMap>>& tilemap_cache() {
  static std::map<std::string, boost::shared_ptr<TileMap>> cache;
  return cache;
}

// Maps point into their sets, so they go first.
void release_tile_caches() {
  clear_tilemap_cache();
  clear_tileset_cache();
}

}  // namespace

boost::shared_ptr<TileSet> get_tileset(const std::string& name) {
  auto& cache = tileset_cache();
  if (const auto found = cache.find(name); found != cache.end()) return found->second;
  log_format(log_info, "Loading tileset %s...", name);
  const boost::shared_ptr<TileSet> loaded(new TileSet(name));
  cache.emplace(name, loaded);
  add_shutdown_hook(release_tile_caches);
  return loaded;
}

namespace {

unsigned& generation() {
  static unsigned clears = 0;
  return clears;
}

}  // namespace

void clear_tileset_cache() {
  tileset_cache().clear();
  ++generation();
}

unsigned tileset_cache_generation() { return generation(); }

boost::shared_ptr<TileMap> get_tilemap(const std::string& name) {
  auto& cache = tilemap_cache();
  if (const auto found = cache.find(name); found != cache.end()) return found->second;
  log_format(log_info, "Loading tile map %s...", name);
  // Loading may load another map through this cache: no iterator is held.
  const boost::shared_ptr<TileMap> loaded(new TileMap(name));
  cache.emplace(name, loaded);
  return loaded;
}

void clear_tilemap_cache() { tilemap_cache().clear(); }

}  // namespace corvane::vantrel
