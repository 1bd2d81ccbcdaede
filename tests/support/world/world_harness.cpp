/*
 * Sets up process-wide state for headless tests and puts it back when the objects end. The
 * recorders place callbacks in the game's drawing and sound hooks and turn the calls into text
 * lines, while world_config points the user data folder and settings at a temporary folder.
 * world_screen builds on that config to bring up a display, and undoes it in an order that keeps
 * the global contexts and cached levels from outliving what they use.
 */
#include "support/world/world_harness.hpp"

#include <cstdio>

#include "game/ui/bitmap_drawing.hpp"
#include "game/ui/display_settings.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/area.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace corvane::vantrel::testing {

namespace {

// A 24.8 value in pixels: "12" or "12.5".
std::string pixels(int fixed) {
  // Whole values skip the floating-point form: 3072 prints as "12", 384 as "1.5".
  if (fixed % 256 == 0) return std::to_string(fixed / 256);
  char text[32];
  std::snprintf(text, sizeof text, "%g", fixed / 256.0);
  return text;
}

std::string colour(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", c);
  return text;
}

std::string bitmap_line(const bitmap_region_call& call) {
  const int sx = call.src_x >> 8, sy = call.src_y >> 8;
  const auto size = call.bitmap.size();
  // A source corner outside the bitmap has no pixel to read, so its colour prints as "-" and the
  // call is still recorded.
  const bool inside = sx >= 0 && sy >= 0 && sx < size.x && sy < size.y;
  std::string line = "bitmap " + (inside ? colour(call.bitmap.pixel(sx, sy)) : std::string("-")) + " at " +
                     pixels(call.dst_x) + "," + pixels(call.dst_y) + " src " + pixels(call.src_x) + "," +
                     pixels(call.src_y) + " size " + pixels(call.width) + "x" + pixels(call.height);
  // The target size is printed when it differs from the source size, so "onto" in a line marks a
  // scaled draw.
  if (call.dst_width != call.width || call.dst_height != call.height)
    line += " onto " + pixels(call.dst_width) + "x" + pixels(call.dst_height);
  if (call.flags != 0) line += " flags " + std::to_string(call.flags);
  if (call.alpha != 255) line += " alpha " + std::to_string(call.alpha);
  if (call.multiply != neutral_multiply) line += " multiply " + colour(call.multiply);
  if (call.grey != 0) line += " grey " + colour(call.grey);
  if (call.add != 0) line += " add " + colour(call.add);
  return line;
}

}  // namespace

std::uint32_t plain_tile_colour(int i) {
  // Opaque, distinct for the first few thousand tiles.
  return 0x00101010u + static_cast<std::uint32_t>(i) * 0x00030507u;
}

void world_content::put_plain_tileset(const std::string& name, int tile_width, int tile_height, int count,
                                      const std::vector<std::uint32_t>& colours) const {
  content::tile_set_file set(tile_width, tile_height);
  for (int i = 0; i < count; ++i) {
    // With two colours and a count of 4, tiles 2 and 3 take their made-up colours; colours beyond
    // count are ignored.
    const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : plain_tile_colour(i);
    set.add_tile(i, {static_cast<std::uint16_t>(set.add_filled_picture(c))});
  }
  put_tileset(name, set);
}

world_config::world_config() {
  // Settings are forgotten before the folder changes, so values from an earlier test do not stay
  // in force over the file written below.
  settings::reset_for_tests();
  user_data_directory() = folder.path();
  folder.put("config",
             "[audio]\neffects=off\nmusic=off\n"
             "[display]\ndriver=software\nscale=1\ntarget=window\n");
}

world_config::~world_config() {
  settings::reset_for_tests();
  // The folder is deleted with this object, so its path must not stay behind as the user data
  // folder.
  user_data_directory().clear();
}

void scripted_input::hold(int action, int from, int to) {
  const int sym = Input::default_keys[action][0];
  event(from, key_down(sym));
  event(to, key_up(sym));
}

draw_recorder::draw_recorder() {
  // There is one hook for the process: a second recorder would take over from the first, and the
  // end of either one unhooks both.
  seams::bitmap_region_hook = [this](const bitmap_region_call& call) { lines.push_back(bitmap_line(call)); };
  seams::fill_hook = [this](int x, int y, int width, int height, quorvellis::color c) {
    lines.push_back("fill " + colour(c) + " at " + pixels(x) + "," + pixels(y) + " size " + pixels(width) + "x" +
                    pixels(height));
  };
}

draw_recorder::~draw_recorder() {
  seams::bitmap_region_hook = nullptr;
  seams::fill_hook = nullptr;
}

sound_recorder::sound_recorder() {
  seams::sound_play_hook = [this](const Sound& s, int left, int right) {
    lines.push_back(s.name + " " + std::to_string(left) + " " + std::to_string(right));
  };
}

sound_recorder::~sound_recorder() { seams::sound_play_hook = nullptr; }

world_screen::world_screen() {
  // The config member is declared ahead of the guard and the display, so its file is already
  // written when the display settings are loaded below.
  display.emplace();
  quorvellis::display_settings s(640, 480);
  load_display_settings(s);
  apply_display_settings(s);
  init_sound();
}

world_screen::~world_screen() {
  // Both global contexts are replaced by empty ones before the display they drew to is destroyed.
  window_context = quorvellis::render_context();
  screen_context = quorvellis::render_context();
  display.reset();
  // The guard's shutdown releases the tile maps, into which the cached
  // levels point: a later test must build its levels anew.
  clear_area_caches();
}

}  // namespace corvane::vantrel::testing
