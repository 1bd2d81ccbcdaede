// The headless world: what the world's and the actors' tests build a level,
// its content and a run of the game on. Its own target
// (corvane_world_harness), since it links the game's libraries, which the
// plain support library must not need.
//
// - world_content: a fresh folder mounted into resource_archive (with
//   add_directory, before anything reads it), filled through the content
//   writers (tile sets; maps from a text grid) and as plain text (areas,
//   items, missiles, particles, monsters). Every content cache of the game
//   (tile sets, maps, areas, levels, sounds, data tables) keeps what it
//   loaded for the whole process, so the tests of one executable give their
//   files names of their own.
// - world_config: the user data folder in a fresh folder, whose "config"
//   switches audio effects and music "off" and asks for a windowed
//   "software" display; the settings store loads it on first use. SDL runs
//   on its dummy drivers (the test main sets them).
// - scripted_input: the manual clock and events by input update (tick):
//   actions held or pressed through their first built-in key, raw key
//   events, a quit request; the window is forced active, so a real
//   interaction runs inside run_interaction tick by tick.
// - draw_recorder: every bitmap-region draw (what tiles, maps and sprites
//   end in) and every fill, as printed lines to compare.
// - sound_recorder: every Sound::play at its entry as "name left right",
//   recorded also while audio is off.
// - world_screen: the SDL guard, the config and a 640 x 480 display on the
//   software driver, for runs that present frames. Its end empties the area
//   and level caches, since the guard's shutdown releases the maps the
//   levels point into.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/input.hpp"
#include "game/ui/sdl_guard.hpp"
#include "quorvellis/display.hpp"
#include "support/temp_folder.hpp"
#include "support/tile_content.hpp"
#include "support/ui_harness.hpp"
#include "tools/content/tile_map_writer.hpp"

namespace corvane::vantrel::testing {

class world_content : public tile_content {
 public:
  // Any file, by its name in the archive.
  void put_text(const std::string& file_name, const std::string& text) const { folder.put(file_name, text); }
  // "areas/<name>.txt".
  void put_area(const std::string& name, const std::string& text) const {
    put_text("areas/" + name + ".txt", text);
  }
  void put_items(const std::string& text) const { put_text("items.txt", text); }
  void put_missiles(const std::string& text) const { put_text("missiles.txt", text); }
  void put_particles(const std::string& text) const { put_text("particles.txt", text); }
  // "monsters/<name>.txt".
  void put_monster(const std::string& name, const std::string& text) const {
    put_text("monsters/" + name + ".txt", text);
  }
  // A map of tile set `tileset` from rows of legend characters.
  void put_map_grid(const std::string& name, const std::string& tileset, std::vector<std::string> rows,
                    std::map<char, content::map_cell_legend> legend) const {
    put_map(name, content::tile_map_file(tileset, std::move(rows), std::move(legend)));
  }
  // A set of `count` tiles of one frame each, tile i a single colour:
  // colours[i], or a colour made from i when colours runs out.
  void put_plain_tileset(const std::string& name, int tile_width, int tile_height, int count,
                         const std::vector<std::uint32_t>& colours = {}) const;
};

// The colour put_plain_tileset gives tile i when none is named.
std::uint32_t plain_tile_colour(int i);

class world_config {
 public:
  world_config();
  world_config(const world_config&) = delete;
  world_config& operator=(const world_config&) = delete;
  ~world_config();

  corvane::testing::temp_folder folder;
};

// Starts and ends with every input released, so no key stays held from
// one run into the next.
class scripted_input {
 public:
  scripted_input() { release_all_input(); }
  scripted_input(const scripted_input&) = delete;
  scripted_input& operator=(const scripted_input&) = delete;
  ~scripted_input() { release_all_input(); }

  // The action's first built-in key goes down at the input update `from`
  // and up at `to`.
  void hold(int action, int from, int to);
  // Down for the one update `tick`.
  void press(int action, int tick) { hold(action, tick, tick + 1); }
  void event(int tick, const SDL_Event& e) { events.at[tick].push_back(e); }
  void key(int tick, int sym, Uint16 mod = 0) {
    event(tick, key_down(sym, mod));
    event(tick + 1, key_up(sym, mod));
  }
  void quit(int tick) { event(tick, quit_request()); }

  manual_clock clock;
  scripted_events events;
};

class draw_recorder {
 public:
  draw_recorder();
  draw_recorder(const draw_recorder&) = delete;
  draw_recorder& operator=(const draw_recorder&) = delete;
  ~draw_recorder();

  // Positions and sizes in pixels (with a fraction only when not whole):
  //   "bitmap #<colour at the source corner> at X,Y src SX,SY size WxH"
  //   plus " flags F", " alpha A", " multiply #C", " grey #C" and " add #C"
  //   when not 0, 255, neutral, 0 and 0
  //   "fill #<colour> at X,Y size WxH"
  std::vector<std::string> lines;
};

class sound_recorder {
 public:
  sound_recorder();
  sound_recorder(const sound_recorder&) = delete;
  sound_recorder& operator=(const sound_recorder&) = delete;
  ~sound_recorder();

  // "name left right".
  std::vector<std::string> lines;
};

class world_screen {
 public:
  world_screen();
  world_screen(const world_screen&) = delete;
  world_screen& operator=(const world_screen&) = delete;
  ~world_screen();

  world_config config;
  sdl_guard sdl;
  std::optional<quorvellis::display> display;
};

}  // namespace corvane::vantrel::testing
