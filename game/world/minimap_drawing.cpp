// The minimap in the game screen's top-right corner, and the process-wide
// cache of the maps' pictures it draws from.
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "game/ui/bitmap_drawing.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/world/minimap_image.hpp"
#include "game/world/minimap_state.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

// The picture's right edge and its top edge on the 640 x 480 screen.
constexpr int right_edge = 624;
constexpr int top_edge = 16;
constexpr int minimap_alpha = 128;

std::map<std::string, minimap_image>& image_cache() {
  static std::map<std::string, minimap_image> cache;
  return cache;
}

void clear_image_cache() { image_cache().clear(); }

// Loaded on first use and kept. A map whose files are missing or broken is
// logged once and kept as an image with no rooms: the game goes on without
// its minimap.
const minimap_image& image_of(const std::string& name) {
  auto& cache = image_cache();
  if (const auto found = cache.find(name); found != cache.end()) return found->second;
  minimap_image loaded;
  try {
    loaded = load_minimap_image(name);
  } catch (const std::exception& e) {
    error_log("Minimap '%s' cannot be drawn: %s", name, e.what());
  }
  // The bitmaps may hold driver copies: they go before the display.
  add_shutdown_hook(clear_image_cache);
  return cache.emplace(name, std::move(loaded)).first->second;
}

}  // namespace

void minimap_state::draw() const {
  if (current_map.empty()) return;
  const auto entry = visited.find(current_map);
  const std::uint32_t bits = entry == visited.end() ? 0 : entry->second;
  const minimap_image& image = image_of(current_map);
  for (std::size_t i = 0; i < image.rooms.size(); ++i) {
    if (!(bits & std::uint32_t{1} << (i & 31))) continue;
    const minimap_room& room = image.rooms[i];
    const bool current = static_cast<std::size_t>(current_room) == i && current_room >= 0;
    draw_bitmap_region_pixels(current ? image.highlighted : image.normal, right_edge - image.width + room.x,
                              top_edge + room.y, room.x, room.y, room.width, room.height, 0, minimap_alpha);
  }
}

}  // namespace corvane::vantrel
