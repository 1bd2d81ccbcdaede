/*
 * Keeps loaded fonts in one function-local map, so that equal requests share a font. A miss goes
 * through the loader chosen from the name and ends in the map. The clearing function doubles as
 * the shutdown hook.
 */
#include "game/ui/font_cache.hpp"

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "game/ui/bitmap_font.hpp"
#include "game/ui/freetype_font.hpp"
#include "game/ui/sdl_guard.hpp"

namespace corvane::vantrel {

namespace {

// Keyed by the name (byte-wise), then the size; one reference per font.
std::map<std::pair<std::string, int>, boost::shared_ptr<font>>& font_cache() {
  static std::map<std::pair<std::string, int>, boost::shared_ptr<font>> cache;
  return cache;
}

std::unique_ptr<font> load_font(const std::string& name, int size) {
  if (name.find('.') == std::string::npos) return load_bitmap_font(name, size);
  return load_freetype_font(name, size);
}

}  // namespace

boost::shared_ptr<font> get_font(const std::string& name, int size) {
  auto& cache = font_cache();
  std::pair<std::string, int> key(name, size);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  // The map is touched only after the load has succeeded, so a loader that throws or returns null
  // leaves no empty entry behind.
  std::unique_ptr<font> loaded = load_font(name, size);
  if (!loaded) throw std::runtime_error("Unable to load font: '" + name + "'");
  const boost::shared_ptr<font> stored(std::move(loaded));
  cache.emplace(std::move(key), stored);
  add_shutdown_hook(clear_font_cache);
  return stored;
}

void clear_font_cache() { font_cache().clear(); }

}  // namespace corvane::vantrel
