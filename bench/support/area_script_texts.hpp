// Area-style script text for the lexer and compiler benchmarks, with the same
// statements written as Lua for the Lua peer: a display name, map-code
// handlers and rooms with their commands and entry and step scripts.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace corvane::bench {

// Builds two parallel texts of made-up rooms, one in the script language and one in Lua, so that
// parsers of either can be fed the same statements. A seeded generator draws the numbers of one
// room at a time into a plain record, and two writers each append that record to their own text.
// Since both writers read the same record, a statement changed in one needs the same change in the
// other, or the two sides no longer do equal work. Nothing is kept between calls; the result
// depends only on the size and the seed.
struct area_script_texts {
  std::string script;  // our script language
  std::string lua;     // the same statements, in Lua 5.4
};

namespace area_script_detail {

// One room (or map-code handler), drawn once and written in both languages.
struct room_statements {
  // Counts up from 0 and goes into the room, gate and cave names, so those stay distinct within a
  // text; map codes are drawn at random and may repeat.
  int index;
  int code;         // map code of the handler written before the room
  int bg_speed_x, bg_speed_y;
  int exit_entry, door, door_entry, entry;
  int spawn_count;  // elements of the spawn list
  int spawn_step, spawn_y;
  int visits;
  int step_period;
  // Picks the side in the door statement only; the room's own entry line is "right" in both
  // languages.
  bool entry_left;
};

// All fields come from one engine, so the order of the draws is part of the result: adding,
// removing or swapping one changes the values after it, in this room and in later ones.
inline room_statements draw_room(std::mt19937& random, int index) {
  // The step period starts at 10, which keeps the modulo in the step script away from zero.
  std::uniform_int_distribution<int> code(0, 255), speed(1, 4), entry(0, 15), count(1, 6), step(16, 96),
      y(64, 400), visits(1, 9), period(10, 90), side(0, 1);
  room_statements room{};
  room.index = index;
  room.code = code(random);
  room.bg_speed_x = speed(random);
  room.bg_speed_y = speed(random);
  room.exit_entry = entry(random);
  room.door = entry(random);
  room.door_entry = entry(random);
  room.entry = entry(random);
  room.spawn_count = count(random);
  room.spawn_step = step(random);
  room.spawn_y = y(random);
  room.visits = visits(random);
  room.step_period = period(random);
  room.entry_left = side(random) == 1;
  return room;
}

// Lists the first count multiples of 3 between the given brackets: count 3 with "[" and "]" gives
// "[3, 6, 9]", and count 0 would give "[]".
inline std::string numbers_list(int count, const char* open, const char* close) {
  std::string out = open;
  for (int i = 1; i <= count; ++i) out += (i > 1 ? ", " : "") + std::to_string(i * 3);
  return out + close;
}

// Appends to out and leaves what is there. Nesting is expressed by colons and four-space indents
// alone, so the leading spaces in these literals are syntax, not layout.
inline void write_script(const room_statements& r, std::string& out) {
  const std::string n = std::to_string(r.index);
  out += "# Clearing " + n + " and the handler of map code " + std::to_string(r.code) + "\n";
  out += "on map_code " + std::to_string(r.code) + ":\n";
  out += "    if flag_id != 0 and not level.flag(flag_id):\n";
  out += "        spawn(\"chest\", x * 32 + 16, y * 32)\n";
  out += "    else:\n";
  out += "        $opened = $opened + 1\n";
  out += "room clearing_" + n + ":\n";
  out += "    layer forest_bg scroll " + std::to_string(r.bg_speed_x) + " " + std::to_string(r.bg_speed_y) + "\n";
  out += "    layer clearing_" + n + " primary\n";
  out += "    exit left forest_west/gate_" + n + " " + std::to_string(r.exit_entry) + "\n";
  out += "    door " + std::to_string(r.door) + " cave_" + n + " " + std::to_string(r.door_entry) +
         " key copper_key entry " + (r.entry_left ? "left" : "right") + "\n";
  out += "    entry " + std::to_string(r.entry) + " right\n";
  out += "    music forest_theme\n";
  out += "    on entry:\n";
  out += "        for m in " + numbers_list(r.spawn_count, "[", "]") + ":\n";
  // With a spawn count of 2 and a step of 20, m runs over 3 and 6 and the x values are 76 and 136.
  out += "            spawn_monster(\"wolf\", m * " + std::to_string(r.spawn_step) + " + 16, " +
         std::to_string(r.spawn_y) + ")\n";
  out += "        if $visits > " + std::to_string(r.visits) + ": say(\"The wind is colder here.\")\n";
  out += "        @seen = @seen + 1\n";
  out += "    on step:\n";
  out += "        ticks = ticks + 1\n";
  out += "        if ticks % " + std::to_string(r.step_period) + " == 0:\n";
  out += "            play_sound(\"leaves\")\n";
}

// Mirrors write_script statement by statement: $ variables become fields of G, @ variables fields
// of self, and blocks close with an explicit end. The handler's x, y and flag_id, which the script
// form uses undeclared, are function parameters here.
inline void write_lua(const room_statements& r, std::string& out) {
  const std::string n = std::to_string(r.index);
  out += "-- Clearing " + n + " and the handler of map code " + std::to_string(r.code) + "\n";
  out += "on_map_code(" + std::to_string(r.code) + ", function(x, y, flag_id)\n";
  out += "    if flag_id ~= 0 and not level.flag(flag_id) then\n";
  out += "        spawn(\"chest\", x * 32 + 16, y * 32)\n";
  out += "    else\n";
  out += "        G.opened = G.opened + 1\n";
  out += "    end\n";
  out += "end)\n";
  out += "room(\"clearing_" + n + "\", function()\n";
  out += "    layer(\"forest_bg\", \"scroll\", " + std::to_string(r.bg_speed_x) + ", " +
         std::to_string(r.bg_speed_y) + ")\n";
  out += "    layer(\"clearing_" + n + "\", \"primary\")\n";
  out += "    exit(\"left\", \"forest_west/gate_" + n + "\", " + std::to_string(r.exit_entry) + ")\n";
  out += "    door(" + std::to_string(r.door) + ", \"cave_" + n + "\", " + std::to_string(r.door_entry) +
         ", \"key\", \"copper_key\", \"entry\", \"" + (r.entry_left ? "left" : "right") + "\")\n";
  out += "    entry(" + std::to_string(r.entry) + ", \"right\")\n";
  out += "    music(\"forest_theme\")\n";
  out += "    on(\"entry\", function(self)\n";
  out += "        for _, m in ipairs(" + numbers_list(r.spawn_count, "{", "}") + ") do\n";
  out += "            spawn_monster(\"wolf\", m * " + std::to_string(r.spawn_step) + " + 16, " +
         std::to_string(r.spawn_y) + ")\n";
  out += "        end\n";
  out += "        if G.visits > " + std::to_string(r.visits) + " then say(\"The wind is colder here.\") end\n";
  out += "        self.seen = self.seen + 1\n";
  out += "    end)\n";
  out += "    on(\"step\", function()\n";
  out += "        ticks = ticks + 1\n";
  out += "        if ticks % " + std::to_string(r.step_period) + " == 0 then\n";
  out += "            play_sound(\"leaves\")\n";
  out += "        end\n";
  out += "    end)\n";
  out += "end)\n";
}

}  // namespace area_script_detail

// Both texts at least `size` bytes: one sequence of rooms from a fixed seed,
// each text cut after the room that brings it to the size (the Lua form is
// wordier, so it holds a few rooms fewer).
inline area_script_texts make_area_script_texts(std::size_t size, unsigned seed = 7) {
  using namespace area_script_detail;
  area_script_texts texts;
  texts.script = "name \"East forest\"\n";
  texts.lua = "name(\"East forest\")\n";
  // A text may pass size by up to one room, and the extra 2048 bytes hold that last room without a
  // reallocation.
  texts.script.reserve(size + 2048);
  texts.lua.reserve(size + 2048);
  std::mt19937 random(seed);
  // Runs until both texts are long enough. The name lines count too: they take 19 and 20 bytes, so
  // a size of 19 or less adds no room, and a size of 20 adds one to the script alone.
  for (int index = 0; texts.script.size() < size || texts.lua.size() < size; ++index) {
    // Drawn once per round, even when only one text still grows, so room n is the same in both and
    // the text with fewer rooms matches the start of the other.
    const room_statements room = draw_room(random, index);
    if (texts.script.size() < size) write_script(room, texts.script);
    if (texts.lua.size() < size) write_lua(room, texts.lua);
  }
  return texts;
}

}  // namespace corvane::bench
