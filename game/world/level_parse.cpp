// A room block of an area file, parsed into its level.
#include <stdexcept>

#include "game/script/compile.hpp"
#include "game/script/integer_literal.hpp"
#include "game/script/parse_error.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/area.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

// "left" 6 and "right" 2, the facings the heroine arrives with; -1 for any
// other word.
int facing_of(const std::string& dir) {
  if (dir == "left") return 6;
  if (dir == "right") return 2;
  return -1;
}

int exit_side_of(const std::string& dir) {
  // The position in this list becomes the subscript into exits, "up" giving 2 for example, so
  // reordering the words would move every exit to another side.
  static const char* const sides[] = {"left", "right", "up", "down"};
  for (int i = 0; i < 4; ++i)
    if (dir == sides[i]) return i;
  return -1;
}

// A door or entry number; the error names the number's token.
int entry_number(token_cursor& c) {
  const token& at = c.current();
  const int n = parse_integer(c);
  if (n < 0 || n >= Level::door_count) throw parse_error(at, "invalid entry number " + std::to_string(n) + "\n");
  return n;
}

// A word, optionally "/" and a second word, then the entry number. A bare
// word is a room of this area.
Level::level_exit level_ref(token_cursor& c, const std::string& area_file_name) {
  // In an area file named "castle", "hall 3" yields the level "castle/hall" with entry 3, while
  // "cave/pool 3" names a room of another area; find_level splits the name at that slash again.
  Level::level_exit ref;
  const std::string first = c.expect_word();
  if (c.is_symbol("/")) {
    c.advance();
    ref.level = first + "/" + c.expect_word();
  } else {
    ref.level = area_file_name + "/" + first;
  }
  // The number is not held to the door range as in entry_number, because an overland level's entry
  // carries a direction and two flags above its low eight bits.
  ref.entry = parse_integer(c);
  return ref;
}

code_block compile_event(token_cursor body) {
  try {
    return compile(area_symbols(), body, {});
  } catch (const parse_error& e) {
    // The block is passed already: the statement just ends here.
    error_log("%s", e.what());
    // An event that fails to compile gets an empty block, and the rest of the room is still
    // parsed.
    return {};
  }
}

}  // namespace

// Works through the room one statement at a time on its own copy of the cursor, then looks up the
// doors' cells in the finished map. A failing statement costs only itself, but a room without a
// primary layer throws, since drawing and activation dereference map unchecked.
Level::Level(const std::string& area_file_name, const std::string& room_name, const game_area& area,
             token_cursor room)
    : handlers(area.handlers), area_name(area.name) {
  bool primary_seen = false;
  while (!room.at_end()) {
    if (room.current().type == NEWLINE) {
      room.advance();
      continue;
    }
    try {
      parse_statement(area_file_name, room, primary_seen);
    } catch (const parse_error& e) {
      // Whatever the statement stored before it failed stays: a door with an illegal facing keeps
      // the destination read ahead of it.
      log_and_skip(e, room);
    }
  }
  if (!map) {
    error_log("Room has no primary layer: '%s'", room_name);
    throw std::runtime_error("Room has no primary layer: '" + room_name + "'");
  }
  locate_doors();
}

void Level::parse_statement(const std::string& area_file_name, token_cursor& c, bool& primary_seen) {
  const token& at = c.current();
  const std::string command = c.expect_word();
  if (command == "on") {
    const token& event_token = c.current();
    const std::string event = c.expect_word();
    if (event != "entry" && event != "step") throw parse_error(event_token, "Illegal event name: '" + event + "'");
    c.expect_symbol(":");
    (event == "entry" ? on_entry : on_step_script) = compile_event(c.take_block());
    // The block form leaves here, past the expect_newline that ends the one-line statements.
    return;
  }
  if (command == "exit") {
    const token& dir_token = c.current();
    const std::string dir = c.expect_word();
    const int side = exit_side_of(dir);
    if (side < 0) throw parse_error(dir_token, "Invalid exit dir: '" + dir + "'");
    exits[side] = level_ref(c, area_file_name);
  } else if (command == "layer") {
    // A plain pointer into the map cache, which owns the map; the level must not outlive that
    // cache, which is why release_levels drops the levels at shutdown.
    TileMap* const layer_map = get_tilemap(c.expect_word()).get();
    const token& type_token = c.current();
    const std::string type = c.expect_word();
    if (type == "primary") {
      if (primary_seen) throw parse_error(type_token, "multiple primary layers");
      // This also decides where the other layers go: those listed before the primary layer are
      // drawn behind the playfield, those after it in front.
      primary_seen = true;
      map = layer_map;
    } else {
      layer l{layer_map, normal, 0, 0};
      if (type == "scroll" || type == "static_scroll" || type == "storm") {
        l.type = type == "scroll" ? scroll : type == "static_scroll" ? static_scroll : storm;
        // Speeds are whole pixels per tick: drawing multiplies them by 256 for each tick and
        // counts in 1/256 pixel, so 1 moves the layer one pixel.
        l.speed_x = parse_integer(c);
        l.speed_y = parse_integer(c);
      } else if (type != "normal") {
        throw parse_error(type_token, "invalid layer type: '" + type + "'\n");
      }
      (primary_seen ? foreground : background).push_back(l);
    }
  } else if (command == "door") {
    const int n = entry_number(c);
    door& d = doors[n];
    // Read into a local first, so that a malformed reference throws before the door's destination
    // is touched.
    const level_exit to = level_ref(c, area_file_name);
    d.destination = to.level;
    d.destination_entry = to.entry;
    // Options may come in any order, and a repeated one replaces the earlier value.
    while (!c.at_end() && c.current().type == WORD) {
      const std::string option = c.expect_word();
      if (option == "key") {
        d.key = c.expect_word();
      } else if (option == "entry") {
        const token& dir_token = c.current();
        const std::string dir = c.expect_word();
        const int facing = facing_of(dir);
        if (facing < 0) throw parse_error(dir_token, "door " + std::to_string(n) + ": illegal dir '" + dir + "'\n");
        d.entry_dir = facing;
      } else if (option == "pic") {
        // A negative number leaves the door undrawn and silent, as draw and door_event both skip
        // it.
        d.picture = parse_integer(c);
      } else if (option == "no_open") {
        // A portal is drawn even while its door counts as open, and door_event takes its sounds
        // from the portal list.
        d.portal = true;
      } else {
        break;  // an unknown word ends the options; the line must end after it
      }
    }
  } else if (command == "entry") {
    // Entries share the door table: this sets the facing for arrivals at the cell with code 16 +
    // n, whether or not a door statement gives n a destination.
    const int n = entry_number(c);
    const token& dir_token = c.current();
    const std::string dir = c.expect_word();
    const int facing = facing_of(dir);
    if (facing < 0) throw parse_error(dir_token, "door " + std::to_string(n) + ": illegal dir '" + dir + "'\n");
    doors[n].entry_dir = facing;
  } else if (command == "music") {
    music = c.expect_word();
  } else if (command == "overland") {
    flags |= overland;
  } else if (command == "wrap_h") {
    flags |= wraps_horizontally;
  } else if (command == "wrap_v") {
    flags |= wraps_vertically;
  } else {
    throw parse_error(at, "Illegal level command: '" + command + "'");
  }
  c.expect_newline();
}

void Level::locate_doors() {
  for (int y = 0; y < map->height(); ++y)
    for (int x = 0; x < map->width(); ++x) {
      const int code = map->code_at(x, y);
      // Code 19 places door 3. The scan goes row by row, so if several cells carry the same code,
      // the last one in the lowest such row wins.
      if (code >= 16 && code < 32) {
        doors[code - 16].tile_x = x;
        doors[code - 16].tile_y = y;
      }
    }
}

}  // namespace corvane::vantrel
