// The level on screen: parallax layers around the playfield, the doors, and
// the objects and speech bubbles between the playfield's lower and upper
// layers.
#include <cstdint>

#include "game/ui/tile_map.hpp"
#include "game/ui/tile_ref.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/world_range.hpp"

namespace corvane::vantrel {

namespace {

constexpr int screen_width = 640;
constexpr int screen_height = 480;
// Ticks of a storm's cycle and the tick its flash of light starts at.
constexpr int storm_cycle = 256;
constexpr int storm_flash = 248;

// A layer larger or smaller than the playfield moves in proportion, so that
// both reach their ends together. 64-bit: wide levels overflow 32 bits.
int parallax(int view, int layer_size, int playfield_size, int screen, bool wraps) {
  if (playfield_size <= screen) return view;
  const std::int64_t margin = wraps ? 0 : screen;
  return static_cast<int>((std::int64_t{view / 4} * (layer_size - margin) / (playfield_size - margin)) * 4);
}

// v - speed * t in 1/256 pixel, wrapping like the game's other counters;
// the area file's speed is clamped so that the product fits 64 bits.
int drifted(int view, int speed, std::int64_t t) {
  return static_cast<int>(view - clamped_to_world(speed) * t);
}

}  // namespace

void Level::draw_layer(const layer& l, const frame_view& view) const {
  const std::int64_t t = std::int64_t{view.frame_counter} * 256 + view.fraction;
  int x = view.view_x, y = view.view_y, select = 0;
  switch (l.type) {
    case normal:
      x = parallax(view.view_x, l.map->pixel_width(), map->pixel_width(), screen_width,
                   (flags & wraps_horizontally) != 0);
      y = parallax(view.view_y, l.map->pixel_height(), map->pixel_height(), screen_height,
                   (flags & wraps_vertically) != 0);
      break;
    case scroll:
      x = drifted(view.view_x, l.speed_x, t);
      y = drifted(view.view_y, l.speed_y, t);
      break;
    case static_scroll:
    case storm:
      x = drifted(0, l.speed_x, t);
      y = drifted(0, l.speed_y, t);
      if (l.type == storm && (view.frame_counter & (storm_cycle - 1)) < storm_flash) select = map_select_darkened;
      break;
    default:
      break;
  }
  l.map->draw(x, y, view.frame_counter, select);
}

void Level::draw(const frame_view& view) const {
  const bool is_overland = (flags & overland) != 0;
  for (const layer& l : background) draw_layer(l, view);
  map->draw(view.view_x, view.view_y, view.frame_counter, is_overland ? 0 : map_select_lower);
  const TileSet* set = map->tileset();
  const int tile_width = set ? set->tile_width() : 0, tile_height = set ? set->tile_height() : 0;
  for (int i = 0; i < door_count; ++i) {
    const door& d = doors[i];
    if (d.picture < 0 || (!d.portal && game::door_open(i))) continue;
    const tile_ref picture("doors", d.picture);
    // A picture past the set draws nothing, reported once.
    if (!picture.set().drawable_slot(d.picture)) continue;
    game::draw_tile_ref_in_water(view, picture, static_cast<int>(std::int64_t{d.tile_x} * tile_width * 256),
                                 static_cast<int>(std::int64_t{d.tile_y} * tile_height * 256),
                                 view.frame_counter, 0, 255);
  }
  game::draw_objects(view);
  if (!is_overland) map->draw(view.view_x, view.view_y, view.frame_counter, map_select_upper);
  for (const layer& l : foreground) draw_layer(l, view);
  game::draw_speech_bubbles(view);
}

}  // namespace corvane::vantrel
