// One tick of the running game over a real room, against the same world
// and logic in Lua 5.4 in the same process. The room: a 60 x 40-cell map of
// floors with ledges, slopes, walls and a water pool, written with the
// content writers, with its area, the item, missile and particle tables and
// a monster type as text, in a folder mounted into the resource archive.
// The heroine (no input) stands in a closed pocket at its centre with the
// view on her, so the active area covers the whole room; around her N
// objects: 10 % walkers whose "update" event falls, walks and turns at
// ledges and walls, 15 % missiles flying between walls (the dead replaced
// at their start after each tick), 70 % long-lived particles with gravity,
// friction and bounce, 5 % pickups. The Lua side holds the same cells in
// strings, the objects as tables in the movement peer's bucket grid, and
// runs the same probes, moves and updates, the walkers' event as a Lua
// function. Both sides must agree on every object's position after a run of
// ticks before anything is timed.
//
// Apart from the timing, both sides count how crowded each case is: the
// hall fills up as the objects grow, so each query meets more of them. A
// third pair runs the same generator in a room a quarter of the hall's
// size with 1,000 objects, as crowded as the hall with 4,000, for the
// growth at constant crowding.
//
// A second pair times one walker's "update" event (its context made each
// time) against lua_pcall of the same event as a Lua function calling the
// monster's script methods through lua_register.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/inventory_object.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/particle.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_index.hpp"
#include "game/world/object_lists.hpp"
#include "names/predefined_ids.hpp"
#include "support/compare_main.hpp"
#include "support/growth_reporter.hpp"
#include "support/log_capture.hpp"
#include "support/lua_peer.hpp"
#include "support/movement_peer.lua.hpp"
#include "support/ui_fixtures.hpp"
#include "support/world/world_harness.hpp"

namespace {

using namespace corvane::vantrel;

// ---- The room --------------------------------------------------------------

// A room of the generator's: floors of pieces 12 cells long, three cells
// apart (the ledges), every seventh row from the eighth, with a slope up and
// down on each piece; missiles fly along the lanes four rows above them; the
// water fills the bottom's middle third; the heroine's pocket, walls all
// round, sits at the centre, where she enters.
struct room_size {
  int columns, rows;
  const char* map;   // the map's file
  const char* name;  // the room's in the area
};

// The issue's room, and the same generator on a quarter of its floor: 1,000
// objects there are as crowded as 4,000 in the hall. (A room four times the
// hall's would not fit the active area, which reaches 640 x 480 pixels
// past the view: 60 x 45 cells at most.)
constexpr room_size hall{60, 40, "bench_hall", "hall"};
constexpr room_size quarter_room{30, 20, "bench_quarter", "quarter"};

struct piece {
  int from, to;  // columns, inclusive
};

struct room_layout {
  explicit room_layout(const room_size& size)
      : columns(size.columns),
        rows(size.rows),
        pocket_left(size.columns / 2 - 3),
        pocket_right(size.columns / 2 + 3),
        pocket_top(size.rows / 2 - 3),
        pocket_bottom(size.rows / 2 + 2),
        entry_column(size.columns / 2),
        entry_row(size.rows / 2) {
    for (int r = 8; r <= rows - 4; r += 7) {
      floor_rows.push_back(r);
      lane_rows.push_back(r - 4);
    }
    for (int from = 2; from + 6 <= columns - 3; from += 15) floor_pieces.push_back({from, std::min(from + 11, columns - 3)});
  }

  bool in_pocket(int column, int row) const {
    return column >= pocket_left && column <= pocket_right && row >= pocket_top && row <= pocket_bottom;
  }

  int columns, rows;
  std::vector<int> floor_rows, lane_rows;
  std::vector<piece> floor_pieces;
  int pocket_left, pocket_right, pocket_top, pocket_bottom;
  int entry_column, entry_row;
};

// Rows of legend characters: '#' rock, '/' and '\' the slopes up and down
// (rightwards), '~' water, 'e' the entry, '.' open.
std::vector<std::string> room_rows(const room_layout& l) {
  std::vector<std::string> g(static_cast<std::size_t>(l.rows), std::string(static_cast<std::size_t>(l.columns), '.'));
  auto at = [&](int column, int row) -> char& {
    return g[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  };
  for (int c = 0; c < l.columns; ++c) at(c, 0) = at(c, l.rows - 1) = '#';
  for (int r = 0; r < l.rows; ++r) at(0, r) = at(l.columns - 1, r) = '#';
  for (const int r : l.floor_rows)
    for (const piece& p : l.floor_pieces) {
      for (int c = p.from; c <= p.to; ++c) at(c, r) = '#';
      at(p.from + 4, r - 1) = '/';
      at(p.from + 5, r - 1) = '\\';
    }
  for (int r = l.rows - 3; r <= l.rows - 2; ++r)
    for (int c = l.columns / 3; c < 2 * l.columns / 3; ++c) at(c, r) = '~';
  for (int r = l.pocket_top; r <= l.pocket_bottom; ++r)
    for (int c = l.pocket_left; c <= l.pocket_right; ++c) {
      const bool wall = r == l.pocket_top || r == l.pocket_bottom || c == l.pocket_left || c == l.pocket_right;
      at(c, r) = wall ? '#' : '.';
    }
  at(l.entry_column, l.entry_row) = 'e';
  return g;
}

std::map<char, corvane::content::map_cell_legend> room_legend() {
  std::map<char, corvane::content::map_cell_legend> legend;
  legend['.'] = {};
  legend['#'].tiles[0] = 1;
  legend['#'].shape = 0x0f;
  legend['/'].tiles[0] = 1;
  legend['/'].shape = 0x10;  // the lower-right half solid
  legend['\\'].tiles[0] = 1;
  legend['\\'].shape = 0x20;  // the lower-left half solid
  legend['~'].tiles[0] = 2;
  legend['~'].flags = 0x01;
  legend['e'].code = 0x10;  // entry 0
  return legend;
}

constexpr const char* walker_type = R"(# Falls, walks, and turns at ledges and walls.
solid
immune drowning
width 24
height 24
x_offset 12
y_offset 12
corner_cutoff 4
appearance bench_sprites 2
on init:
    speed = 8
on update:
    apply_gravity()
    if at_ledge():
        reverse_direction()
    elif walk_without_falling() == 0:
        reverse_direction()
)";

// The coin the pickups hold, and what the heroine looks for on herself
// every tick: spells, rings, medallion and collar.
std::string item_table() {
  std::string text = "item GOLD_COIN:\n    appearance bench_items 0\n    value 1\n";
  const std::pair<const char*, const char*> worn[] = {
      {"ICE_MAGIC", "SPELL"},          {"ELECTRICAL_MAGIC", "SPELL"}, {"FIRE_MAGIC", "SPELL"},
      {"SHADOW_MAGIC", "SPELL"},       {"RING_ICE", "RING"},          {"RING_FIRE", "RING"},
      {"RING_LIGHTNING", "RING"},      {"RING_LIGHT", "RING"},        {"RING_SPEED", "RING"},
      {"RING_REAPER", "RING"},         {"MEDALLION_WATER_BREATHING", "MEDALLION"},
      {"COLLAR_SPELL_SUPPRESSION", "NECK"},
  };
  for (const auto& [name, place] : worn)
    text += std::string("item ") + name + ":\n    appearance bench_items 0\n    value -1\n    equip_pos " + place +
            "\n";
  return text;
}

// Written once: every content cache keeps what it read for the process.
const testing::world_content& room_content() {
  static const testing::world_content* const files = [] {
    testing::mount_ui_fixtures();  // the font of the room's name
    auto* f = new testing::world_content;
    f->put_plain_tileset("bench_cave", 32, 32, 3);
    f->put_plain_tileset("bench_items", 16, 16, 1);
    f->put_plain_tileset("bench_sprites", 8, 8, 3);
    std::string area = "name \"Benchmark\"\n";
    for (const room_size& size : {hall, quarter_room}) {
      f->put_map_grid(size.map, "bench_cave", room_rows(room_layout(size)), room_legend());
      area += std::string("\nroom ") + size.name + ":\n    layer " + size.map + " primary\n    entry 0 right\n";
    }
    f->put_area("bench", area);
    f->put_items(item_table());
    f->put_missiles(
        "missile BOLT:\n    appearance bench_sprites 0\n    damage 2 physical\n    width 8\n    height 8\n");
    f->put_particles(
        "particle ember:\n    appearance bench_sprites 1\n    frames 1000000\n    gravity 1\n    friction 1\n"
        "    bounce 4\n    z 24\n");
    f->put_monster("bench_walker", walker_type);
    return f;
  }();
  return *files;
}

// The cells as the Lua side reads them: shape bytes and flag bytes.
struct cell_strings {
  std::string shapes, flags;
};

cell_strings room_cells(const room_size& size) {
  const auto legend = room_legend();
  cell_strings cells;
  for (const std::string& row : room_rows(room_layout(size)))
    for (const char ch : row) {
      cells.shapes += static_cast<char>(legend.at(ch).shape);
      cells.flags += static_cast<char>(legend.at(ch).flags);
    }
  return cells;
}

// ---- The objects -----------------------------------------------------------

// Where each object starts, by kind, the same for both sides. Pixels;
// speeds in the kind's own units; a walker's dx is its facing (1 right).
enum class kind { pickup, walker, missile, particle };

struct start {
  kind what;
  int x, y, dx, dy;
};

bool open_cell(const room_layout& l, const std::vector<std::string>& g, int column, int row) {
  const char ch = g[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  return (ch == '.' || ch == '~') && !l.in_pocket(column, row);
}

std::vector<start> starts(int count, const room_size& size) {
  const room_layout l(size);
  const std::vector<std::string> g = room_rows(l);
  std::mt19937 rng(static_cast<unsigned>(count));
  auto pick = [&](int from, int to) { return from + static_cast<int>(rng() % static_cast<unsigned>(to - from + 1)); };
  const int walkers = count / 10, missiles = count * 15 / 100, pickups = count * 5 / 100;
  const int particles = count - walkers - missiles - pickups;
  std::vector<start> s;
  auto open_spot = [&] {
    for (;;) {
      const int c = pick(1, l.columns - 2), r = pick(1, l.rows - 2);
      if (open_cell(l, g, c, r)) return std::pair{c, r};
    }
  };
  for (int i = 0; i < pickups; ++i) {
    const auto [c, r] = open_spot();
    s.push_back({kind::pickup, c * 32 + 16, r * 32 + 16, pick(-3, 3), 0});
  }
  for (int i = 0; i < walkers; ++i) {
    // On a floor piece, clear of its slope and of the pocket.
    for (;;) {
      const int r = l.floor_rows[rng() % l.floor_rows.size()];
      const piece& p = l.floor_pieces[rng() % l.floor_pieces.size()];
      const int c = pick(p.from + 1, p.to - 1);
      if ((c >= p.from + 3 && c <= p.from + 6) || l.in_pocket(c, r - 1) || l.in_pocket(c - 1, r - 1) ||
          l.in_pocket(c + 1, r - 1))
        continue;
      s.push_back({kind::walker, c * 32 + 16, r * 32 - 12, static_cast<int>(rng() % 2), 0});
      break;
    }
  }
  for (int i = 0; i < missiles; ++i) {
    for (;;) {
      const int r = l.lane_rows[rng() % l.lane_rows.size()], c = pick(2, l.columns - 3);
      if (!open_cell(l, g, c, r) || !open_cell(l, g, c - 1, r) || !open_cell(l, g, c + 1, r)) continue;
      const int speed = pick(4, 8);
      s.push_back({kind::missile, c * 32 + 16, r * 32 + 16, rng() % 2 ? speed : -speed, 0});
      break;
    }
  }
  for (int i = 0; i < particles; ++i) {
    const auto [c, r] = open_spot();
    s.push_back({kind::particle, c * 32 + pick(0, 31), r * 32 + pick(0, 31), pick(-24, 24), pick(-24, 8)});
  }
  return s;
}

// The monsters' side (their type names none): the missiles fly for it, so
// they stop at the walkers (which are solid) without hurting them.
constexpr int walker_alignment = 2;

// ---- Our side --------------------------------------------------------------

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "game tick: %s\n", what.c_str());
  std::exit(1);
}

object_ptr new_missile(const start& s) {
  return object_ptr(new Missile("BOLT", s.x, s.y, s.dx, s.dy, walker_alignment));
}

// The running game in the room with the objects; the lists are emptied at
// its end.
class our_room {
 public:
  our_room(int count, const room_size& size) : size(size) {
    room_content();
    game::end_session();
    game::state& s = game::current();
    s.game_ended = false;
    s.life = s.max_life = 10;
    s.auto_save_allowed = false;
    game::enter_level(std::string("bench/") + size.name, 0);
    // She falls from the middle of the entry cell onto the pocket's floor.
    for (int t = 0; t < 60; ++t) game::update();
    heroine = boost::intrusive_ptr<entity>(static_cast<entity*>(game::player().get()));
    if (!heroine || !heroine->alive()) fail("no heroine in the room");
    game::set_view(size.columns * 32 / 2 - 320, size.rows * 32 / 2 - 240);
    game::fix_view();
    const game::tile_rect& a = s.active_area;
    if (a.x0 != 0 || a.y0 != 0 || a.x1 != size.columns || a.y1 != size.rows)
      fail("the active area does not cover the room");

    for (const start& st : starts(count, size)) {
      object_ptr obj;
      switch (st.what) {
        case kind::pickup:
          obj = object_ptr(new InventoryObject(st.x, st.y, -1, "GOLD_COIN", 1, st.dx, st.dy));
          break;
        case kind::walker: {
          obj = create_monster(st.x, st.y, "bench_walker", value());
          auto& m = static_cast<Monster&>(*obj);
          m.dir = st.dx;
          walkers.emplace_back(&m);
          break;
        }
        case kind::missile:
          obj = new_missile(st);
          missiles.push_back({obj, st});
          break;
        case kind::particle:
          obj = create_particle("ember", st.x, st.y, st.dx, st.dy, object_ptr());
          break;
      }
      game::add_object(obj);
    }
    if (game::object_list().size() != static_cast<std::size_t>(count) + 1) fail("unexpected objects in the room");
  }
  ~our_room() {
    game::end_session();
    game::set_current_level(nullptr);
    game::current().level_map = nullptr;
  }
  our_room(const our_room&) = delete;
  our_room& operator=(const our_room&) = delete;

  void tick() {
    game::update();
    for (missile_slot& slot : missiles) {
      if (static_cast<const entity&>(*slot.missile).alive()) continue;
      slot.missile = new_missile(slot.from);
      game::add_object(slot.missile);
      ++respawns;
    }
  }

  // The objects, the others within 8 pixels of each one's box and those
  // overlapping it, as the Lua side's crowding() gives them.
  static std::string crowding() {
    constexpr long long near = 64;
    long long objects = 0, neighbours = 0, overlaps = 0;
    std::vector<object_ptr> met;
    for (const object_ptr& obj : game::object_list()) {
      const auto& e = static_cast<const entity&>(*obj);
      if (!e.alive()) continue;
      ++objects;
      const fine_box b = fine_box_of(e);
      game::objects_in_rect(b.left - near, b.top - near, b.right + near, b.bottom + near, met);
      neighbours += std::count_if(met.begin(), met.end(), [&](const object_ptr& o) { return o.get() != &e; });
      overlaps += static_cast<long long>(e.overlapping_objects().size());
    }
    return std::to_string(objects) + " " + std::to_string(neighbours) + " " + std::to_string(overlaps);
  }

  // Every object's position in list order, and the missiles replaced.
  std::string positions() const {
    std::string p;
    for (const object_ptr& obj : game::object_list()) {
      const auto& e = static_cast<const entity&>(*obj);
      p += (p.empty() ? "" : ";") + std::to_string(e.x()) + "," + std::to_string(e.y());
    }
    return p + " respawns " + std::to_string(respawns);
  }

  struct missile_slot {
    object_ptr missile;
    start from;
  };

  room_size size;
  boost::intrusive_ptr<entity> heroine;
  std::vector<boost::intrusive_ptr<Monster>> walkers;
  std::vector<missile_slot> missiles;
  long long respawns = 0;
};

// ---- The Lua side ----------------------------------------------------------

// The objects and their updates over the movement peer's functions, in the
// game's order: by z-order (pickups, creatures with the heroine first,
// missiles, particles), each group in the order added.
constexpr const char* room_peer_lua = R"lua(
local m = movement
local move, walk, blocked, blocked_beside = m.move, m.walk, m.blocked, m.blocked_beside
local free_distance, can_fall = m.free_distance, m.can_fall
local overlapping, overlaps, in_water, on_fire_tile = m.overlapping, m.overlaps, m.in_water, m.on_fire_tile
local add, remove = m.add, m.remove

local pickups, creatures, missiles, particles = {}, {}, {}, {}
local groups = {pickups, creatures, missiles, particles}
local heroine
local frame_count = 0
local area_x0, area_y0, area_x1, area_y1 = 0, 0, 0, 0
local missile_slots = {}
local respawns = 0

-- Truncated toward zero.
local function quot(a, b) if a >= 0 then return a // b else return -((-a) // b) end end
local function scaled(v, share, divisor) return quot(v * share, divisor) end

-- The active area in tiles.
function set_area(x0, y0, x1, y1) area_x0, area_y0, area_x1, area_y1 = x0 * 256, y0 * 256, x1 * 256, y1 * 256 end
function set_frame_count(n) frame_count = n end

local function in_area(e)
  local l, t = e.x - 8 * e.hx, e.y - 8 * e.hy
  return area_x0 < l + 8 * e.w and l < area_x1 and area_y0 < t + 8 * e.h and t < area_y1
end

-- No aura and no status effect run down here; a creature on burning ground
-- gets hurt every eighth tick.
local function creature_update(e)
  if e.radiance ~= 0 then e.radiance = e.radiance - 1 end
  if e.status_timer ~= 0 then e.status_timer = e.status_timer - 1 end
  if e.hp == 0 then return end
  if frame_count % 8 == 0 and on_fire_tile(e) then e.hp = e.hp - 1 end
end

-- The walkers' script methods.
local function apply_gravity(e)
  if e.dy < 64 then e.dy = e.dy + 1 end
  if e.dy <= 0 then
    if move(e, 4, 2 * e.dy) == 0 then e.dy = 0 end
    return 0
  end
  if not can_fall(e, false) then return 1 end
  local rest = 2 * e.dy
  rest = rest - move(e, 4, rest)
  if rest == 0 then return 0 end
  rest = rest - move(e, 5, rest)
  if rest == 0 then return 0 end
  rest = rest - move(e, 3, rest)
  if rest == 0 then return 0 end
  return 1
end

local function walk_without_falling(e)
  return walk(e, 2, 2 * (e.dir ~= 0 and e.speed or -e.speed))
end

local function at_ledge(e)
  local s = e.dir ~= 0 and 1 or -1
  if blocked(e, 4) and not blocked_beside(e, 4, s) and free_distance(e, 2, s) ~= 0 then return 1 end
  return 0
end

local function reverse_direction(e)
  if e.dir == 0 then e.dir = 1 else e.dir = 0 end
  return e.dir
end

-- The walkers' "update" event.
local function walker_event(e)
  apply_gravity(e)
  if at_ledge(e) ~= 0 then
    reverse_direction(e)
  elseif walk_without_falling(e) == 0 then
    reverse_direction(e)
  end
end

local function walker_update(e)
  creature_update(e)
  if e.hp == 0 then return end
  e.frame = e.frame + 1
  if not in_water(e) then
    e.breath = 0
  elseif e.breath < 32 then
    e.breath = e.breath + 1
  end
  walker_event(e)
end

-- Without input she only checks her footing.
local function heroine_update(e)
  creature_update(e)
  e.in_water = in_water(e)
  e.falling = can_fall(e, true)
end

local function missile_update(e)
  if e.dx ~= 0 and move(e, 2, 2 * e.dx) == 0 then
    e.dead = true
  elseif e.dy ~= 0 and move(e, 4, 2 * e.dy) == 0 then
    e.dead = true
  end
  local hit = false
  local met = overlapping(e)
  for i = 1, #met do
    local o = met[i]
    if o.hp and o.hp > 0 and (e.alignment == 0 or o.alignment ~= e.alignment) then
      o.hp = o.hp - e.damage
      hit = true
    end
  end
  if hit then e.dead = true end
end

local function particle_update(e)
  local kind = e.kind
  e.age = e.age + 1
  if e.age >= kind.frames then
    e.dead = true
    return
  end
  if e.age % 4 == 0 then
    local kept = 16 - kind.friction
    e.dx = scaled(e.dx, kept, 16)
    e.dy = scaled(e.dy, kept, 16)
  end
  e.dy = e.dy + kind.gravity
  local bounce = kind.bounce
  if e.dx ~= 0 and move(e, 2, e.dx) == 0 then
    e.dx = -scaled(e.dx, bounce, 8)
    e.dy = scaled(e.dy, bounce, 8)
  end
  if e.dy ~= 0 and move(e, 4, e.dy) == 0 then
    e.dx = scaled(e.dx, bounce, 8)
    e.dy = -scaled(e.dy, bounce, 8)
  end
end

local function pickup_update(e)
  if move(e, 2, 2 * e.dx) == 0 then e.dx = 0 end
  local falls = true
  if e.dy < 64 then
    e.dy = e.dy + 1
    -- The top of a throw: one tick in the air without a move.
    if e.dy == 0 then falls = false end
  end
  if falls and move(e, 4, 2 * e.dy) == 0 then
    if e.dy > 0 then
      e.dy = -(e.dy // 2)
      if e.dy >= -3 and e.dy <= 3 then e.dx = 0 end
    else
      e.dy = 0
    end
  end
  if heroine and overlaps(e, heroine) then e.dead = true end
end

-- x, y in pixels, as the game's constructors take them.
local function new_object(group, update, x, y, w, h, hx, hy, cut, solid)
  local e = {x = 8 * x, y = 8 * y, px = 8 * x, py = 8 * y, w = w, h = h, hx = hx, hy = hy, cut = cut,
             solid = solid ~= 0, update = update, dead = false}
  group[#group + 1] = add(e)
  return e
end

local function creature_fields(e, hp, alignment)
  e.hp, e.alignment, e.radiance, e.status_timer, e.breath = hp, alignment, 0, 0, 0
  return e
end

function add_heroine(x, y, w, h, hx, hy, cut, solid)
  heroine = creature_fields(new_object(creatures, heroine_update, x, y, w, h, hx, hy, cut, solid), 1, 1)
end

function add_walker(x, y, w, h, hx, hy, cut, solid, dir, speed, hp, alignment)
  local e = creature_fields(new_object(creatures, walker_update, x, y, w, h, hx, hy, cut, solid), hp, alignment)
  e.dir, e.speed, e.dy, e.frame = dir, speed, 0, 0
end

function add_pickup(x, y, w, h, hx, hy, cut, dx, dy)
  local e = new_object(pickups, pickup_update, x, y, w, h, hx, hy, cut, 0)
  e.dx, e.dy = dx, dy
end

local function new_missile(s)
  local e = new_object(missiles, missile_update, s.x, s.y, s.w, s.h, s.hx, s.hy, s.cut, 0)
  e.dx, e.dy, e.alignment, e.damage = s.dx, s.dy, s.alignment, s.damage
  return e
end

function add_missile(x, y, w, h, hx, hy, cut, dx, dy, alignment, damage)
  local s = {x = x, y = y, w = w, h = h, hx = hx, hy = hy, cut = cut, dx = dx, dy = dy, alignment = alignment,
             damage = damage}
  missile_slots[#missile_slots + 1] = {from = s, missile = new_missile(s)}
end

local ember
function set_particle_kind(frames, friction, gravity, bounce)
  ember = {frames = frames, friction = friction, gravity = gravity, bounce = bounce}
end

function add_particle(x, y, dx, dy)
  local e = new_object(particles, particle_update, x, y, 1, 1, 0, 0, 0, 0)
  e.dx, e.dy, e.age, e.kind = dx, dy, 0, ember
end

-- The game's tick: the previous positions, the updates (deactivating what
-- is outside the active area), the dead erased, the frame counted; then the
-- dead missiles replaced.
function tick()
  for g = 1, #groups do
    local list = groups[g]
    for i = 1, #list do
      local e = list[i]
      if not e.dead then e.px, e.py = e.x, e.y end
    end
  end
  for g = 1, #groups do
    local list = groups[g]
    for i = 1, #list do
      local e = list[i]
      if not in_area(e) then
        e.dead = true
      else
        e.update(e)
        if not in_area(e) then e.dead = true end
      end
    end
  end
  for g = 1, #groups do
    local list, n = groups[g], 0
    for i = 1, #list do
      local e = list[i]
      if e.dead then
        remove(e)
      else
        n = n + 1
        list[n] = e
      end
    end
    for i = #list, n + 1, -1 do list[i] = nil end
  end
  frame_count = frame_count + 1
  for i = 1, #missile_slots do
    local slot = missile_slots[i]
    if slot.missile.dead then
      slot.missile = new_missile(slot.from)
      respawns = respawns + 1
    end
  end
end

-- What the queries have to sift, counted apart from any timing: the
-- objects, the others within 8 pixels of each one's box (what the probes'
-- regions meet) and those overlapping it.
function crowding()
  local objects, neighbours, overlaps = 0, 0, 0
  for g = 1, #groups do
    local list = groups[g]
    for i = 1, #list do
      local e = list[i]
      if not e.dead then
        objects = objects + 1
        local l, t = e.x - 8 * e.hx, e.y - 8 * e.hy
        local met = m.objects_in(l - 64, t - 64, l + 8 * e.w + 64, t + 8 * e.h + 64)
        for j = 1, #met do
          if met[j] ~= e then neighbours = neighbours + 1 end
        end
        overlaps = overlaps + #overlapping(e)
      end
    end
  end
  return objects .. " " .. neighbours .. " " .. overlaps
end

function positions()
  local p = {}
  for g = 1, #groups do
    local list = groups[g]
    for i = 1, #list do p[#p + 1] = list[i].x .. "," .. list[i].y end
  end
  return table.concat(p, ";") .. " respawns " .. respawns
end
)lua";

class lua_room : public corvane::bench::lua_peer {
 public:
  // The same objects as ours, with the boxes and speeds our side gave them.
  explicit lua_room(const our_room& ours) : lua_peer({corvane::bench::movement_peer_lua, room_peer_lua}) {
    const cell_strings cells = room_cells(ours.size);
    lua_getglobal(lua, "movement");
    lua_getfield(lua, -1, "set_map");
    lua_pushlstring(lua, cells.shapes.data(), cells.shapes.size());
    lua_pushinteger(lua, ours.size.columns);
    lua_pushinteger(lua, ours.size.rows);
    lua_pushlstring(lua, cells.flags.data(), cells.flags.size());
    call(4, 0);
    lua_pop(lua, 1);
    const game::state& s = game::current();
    call("set_area", {s.active_area.x0, s.active_area.y0, s.active_area.x1, s.active_area.y1});
    call("set_frame_count", {s.frame_count});
    const particle_type* ember = nullptr;
    for (const object_ptr& obj : game::object_list()) {
      const auto& e = static_cast<const entity&>(*obj);
      const long long x = e.pixel_x(), y = e.pixel_y(), w = e.width(), h = e.height(), hx = e.hot_spot_x(),
                      hy = e.hot_spot_y(), cut = e.corner_cut(), solid = e.is_solid();
      if (e.x() % 8 != 0 || e.y() % 8 != 0) ::fail("an object starts between pixels");
      if (&e == ours.heroine.get()) {
        call("add_heroine", {x, y, w, h, hx, hy, cut, solid});
      } else if (const auto* m = dynamic_cast<const Monster*>(&e)) {
        call("add_walker", {x, y, w, h, hx, hy, cut, solid, m->dir, m->speed, m->hp, m->alignment()});
      } else if (const auto* p = dynamic_cast<const InventoryObject*>(&e)) {
        call("add_pickup", {x, y, w, h, hx, hy, cut, p->dx(), p->dy()});
      } else if (const auto* missile = dynamic_cast<const Missile*>(&e)) {
        call("add_missile", {x, y, w, h, hx, hy, cut, missile->dx(), missile->dy(), missile->alignment(),
                             missile->type().damage});
      } else if (const auto* particle_object = dynamic_cast<const particle*>(&e)) {
        if (!ember) {
          ember = &particle_object->type();
          call("set_particle_kind", {ember->frames, ember->friction, ember->gravity, ember->bounce});
        }
        call("add_particle", {x, y, particle_object->dx(), particle_object->dy()});
      } else {
        ::fail("an object of no known kind");
      }
    }
  }

  void tick() { integer_call("tick"); }
  std::string positions() { return string_call("positions"); }
  std::string crowding() { return string_call("crowding"); }
};

// ---- Agreement -------------------------------------------------------------

constexpr int checked_ticks[] = {1, 10, 50, 150};

// The issue's two cases, and the crowding of the larger at a quarter of its
// objects.
struct room_case {
  int count;
  room_size size;
  const char* label;
};
constexpr room_case room_cases[] = {
    {1000, hall, "hall, 1000"}, {4000, hall, "hall, 4000"}, {1000, quarter_room, "quarter room, 1000"}};

void check_agreement() {
  for (const auto& [count, size, label] : room_cases) {
    corvane::testing::log_capture logs;
    our_room ours(count, size);
    lua_room peer(ours);
    const int heroine_x = ours.heroine->x(), heroine_y = ours.heroine->y();
    for (int t = 1, checked = 0; checked < static_cast<int>(std::size(checked_ticks)); ++t) {
      ours.tick();
      peer.tick();
      if (t != checked_ticks[checked]) continue;
      ++checked;
      if (ours.positions() != peer.positions())
        fail("positions differ after " + std::to_string(t) + " ticks (" + label + ")");
    }
    if (ours.heroine->x() != heroine_x || ours.heroine->y() != heroine_y) fail("the heroine moved");
    if (ours.respawns == 0) fail("no missile was replaced");
    for (const std::string& error : logs.texts(corvane::log_error))
      if (error.rfind("Shutdown hook", 0) != 0) fail("logged: " + error);
  }
}

// ---- The tick pair ---------------------------------------------------------

// Ticks before the timing, so both sides time the same stretch of the
// room's life, and the timed ticks of each repetition.
constexpr int settling_ticks = 50;
constexpr int timed_ticks = 200;

double thread_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Each tick's CPU time, and their 99th percentile as the counter "p99_ms".
template <typename Tick>
void time_ticks(benchmark::State& state, Tick tick) {
  std::vector<double> ms;
  ms.reserve(timed_ticks);
  for (auto _ : state) {
    const double from = thread_ms();
    tick();
    ms.push_back(thread_ms() - from);
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  // The smallest time that 99 % of the ticks do not exceed.
  state.counters["p99_ms"] = ms[(ms.size() * 99 + 99) / 100 - 1];
}

void time_our_ticks(benchmark::State& state, const room_size& size) {
  our_room room(static_cast<int>(state.range(0)), size);
  for (int t = 0; t < settling_ticks; ++t) room.tick();
  time_ticks(state, [&] { room.tick(); });
}

void time_peer_ticks(benchmark::State& state, const room_size& size) {
  our_room room(static_cast<int>(state.range(0)), size);
  lua_room peer(room);
  for (int t = 0; t < settling_ticks; ++t) peer.tick();
  time_ticks(state, [&] { peer.tick(); });
}

void BM_ours_tick(benchmark::State& state) { time_our_ticks(state, hall); }
void BM_peer_tick__lua(benchmark::State& state) { time_peer_ticks(state, hall); }
void BM_ours_tick_quarter_room(benchmark::State& state) { time_our_ticks(state, quarter_room); }
void BM_peer_tick_quarter_room__lua(benchmark::State& state) { time_peer_ticks(state, quarter_room); }

// ---- Crowding --------------------------------------------------------------

// Over the timed stretch of each case, every tenth tick, outside any timing:
// how much more the queries have to sift as the room fills, on both sides,
// which must agree (so one line stands for both).
void print_crowding() {
  std::printf("%-30s %9s %13s %9s %12s   (both sides, per tick, ticks %d to %d)\n", "room: crowding", "objects",
              "within 8 px", "overlaps", "per object", settling_ticks + 1, settling_ticks + timed_ticks);
  std::map<std::string, double> neighbours;  // by case
  for (const auto& [count, size, label] : room_cases) {
    our_room ours(count, size);
    lua_room peer(ours);
    long long sums[3] = {};
    int samples = 0;
    for (int t = 1; t <= settling_ticks + timed_ticks; ++t) {
      ours.tick();
      peer.tick();
      if (t <= settling_ticks || t % 10 != 0) continue;
      const std::string mine = our_room::crowding(), theirs = peer.crowding();
      if (mine != theirs) fail(std::string("crowding differs (") + label + "): " + mine + " against " + theirs);
      long long counted[3] = {};
      std::sscanf(mine.c_str(), "%lld %lld %lld", &counted[0], &counted[1], &counted[2]);
      for (int i = 0; i < 3; ++i) sums[i] += counted[i];
      ++samples;
    }
    const double objects = static_cast<double>(sums[0]) / samples, near = static_cast<double>(sums[1]) / samples;
    std::printf("%-30s %9.0f %13.0f %9.0f %12.2f\n", label, objects, near, static_cast<double>(sums[2]) / samples,
                near / objects);
    neighbours[label] = near;
  }
  std::printf("within 8 px grow %.2fx from hall 1000 to hall 4000 (objects 4x), %.2fx from quarter room 1000\n\n",
              neighbours.at("hall, 4000") / neighbours.at("hall, 1000"),
              neighbours.at("hall, 4000") / neighbours.at("quarter room, 1000"));
}

// ---- The event pair --------------------------------------------------------

constexpr int event_room_count = 1000;

void BM_ours_walker_event(benchmark::State& state) {
  our_room room(event_room_count, hall);
  Monster& walker = *room.walkers.front();
  for (auto _ : state) benchmark::DoNotOptimize(walker.fire_event(event_update, value()));
}

// The monster the registered functions act on.
Monster* event_target = nullptr;

template <int Name>
int call_on_target(lua_State* lua) {
  static const corvane::qstring name(Name);
  lua_pushinteger(lua, event_target->call_method(name, {}).to_int());
  return 1;
}

constexpr const char* walker_event_lua = R"lua(
function update()
  apply_gravity()
  if at_ledge() ~= 0 then
    reverse_direction()
  elseif walk_without_falling() == 0 then
    reverse_direction()
  end
end
)lua";

void BM_peer_walker_event__lua(benchmark::State& state) {
  our_room room(event_room_count, hall);
  event_target = room.walkers.front().get();
  corvane::bench::lua_peer peer({walker_event_lua});
  lua_register(peer.lua, "apply_gravity", call_on_target<corvane::names::id_apply_gravity>);
  lua_register(peer.lua, "at_ledge", call_on_target<corvane::names::id_at_ledge>);
  lua_register(peer.lua, "walk_without_falling", call_on_target<corvane::names::id_walk_without_falling>);
  lua_register(peer.lua, "reverse_direction", call_on_target<corvane::names::id_reverse_direction>);
  lua_getglobal(peer.lua, "update");
  const int update = lua_gettop(peer.lua);
  for (auto _ : state) {
    lua_pushvalue(peer.lua, update);
    peer.call(0, 0);
  }
  event_target = nullptr;
}

// Five repetitions each, compared by their medians; the number of ticks is
// fixed, so both sides time the same ticks of the room's life.
BENCHMARK(BM_ours_tick)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(timed_ticks)->Repetitions(5);
BENCHMARK(BM_peer_tick__lua)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timed_ticks)
    ->Repetitions(5);
BENCHMARK(BM_ours_tick_quarter_room)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timed_ticks)
    ->Repetitions(5);
BENCHMARK(BM_peer_tick_quarter_room__lua)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timed_ticks)
    ->Repetitions(5);
BENCHMARK(BM_ours_walker_event)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_peer_walker_event__lua)->Unit(benchmark::kMicrosecond)->Repetitions(5);

struct tick_labels {
  static constexpr const char* title = "room: ms per tick";
  static constexpr const char* small = "1000";
  static constexpr const char* large = "4000";
};

// The growth table, then each side's growth at constant crowding: from
// 1,000 objects in the quarter room to 4,000 in the hall.
class tick_reporter : public corvane::bench::growth_reporter<tick_labels> {
 public:
  using growth_reporter::growth_reporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    growth_reporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && is_compared(run))
        medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
  }

  void Finalize() override {
    growth_reporter::Finalize();
    std::printf("\n%-30s %12s %12s %8s\n", "constant crowding: ms per tick", "quarter 1000", "hall 4000", "growth");
    for (const auto& [quarter, hall_4000] :
         {std::pair{"BM_ours_tick_quarter_room/1000", "BM_ours_tick/4000"},
          std::pair{"BM_peer_tick_quarter_room__lua/1000", "BM_peer_tick__lua/4000"}}) {
      const auto small = medians.find(quarter), large = medians.find(hall_4000);
      if (small == medians.end() || large == medians.end() || small->second <= 0) continue;
      std::printf("%-30s %12.3f %12.3f %7.2fx\n", std::string(quarter).substr(0, std::string(quarter).find('/')).c_str(),
                  small->second, large->second, large->second / small->second);
    }
  }

 private:
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  check_agreement();
  print_crowding();
  return corvane::bench::growth_main<tick_labels, tick_reporter>(
      argc, argv, {{"tick/1000", 30}, {"tick/4000", 30}, {"tick_quarter_room/1000", 30}, {"walker_event", 1.0}});
}
