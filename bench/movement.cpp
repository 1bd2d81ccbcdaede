// The game tick's movement, against the same logic in Lua 5.4: walkers on
// a 256 x 64-cell map of floors and slopes, each tick walking 8 units,
// falling 16 when nothing carries them and asking what they touch; and a
// million random sweeps and touch probes on a random 128 x 128 map. Both
// sides must agree on the walkers' paths and the probes' answers before
// anything is timed.
//
// Four times the walkers on the same map crowd every query with four times
// the neighbours, so each side also reports the contacts it found per tick,
// and a third case puts 4,000 walkers on a map four times as wide: the
// growth from 1,000 on the narrow map to that one is at constant density.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ui/tile_map.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "support/compare_main.hpp"
#include "support/growth_reporter.hpp"
#include "support/lua_peer.hpp"
#include "support/movement_peer.lua.hpp"
#include "tools/content/tile_map_writer.hpp"

namespace {

using namespace corvane::vantrel;

// A map of shape bytes, row by row.
struct shape_grid {
  int width, height;
  std::string shapes;
};

constexpr int walker_map_width = 256;
constexpr int wide_walker_map_width = 4 * walker_map_width;

// Ground that climbs and drops one cell at a time, with slopes where it
// does, between walls at both ends.
shape_grid walker_map(int width = walker_map_width) {
  shape_grid g{width, 64, std::string(static_cast<std::size_t>(width) * 64, '\0')};
  std::mt19937 rng(7);
  std::vector<int> ground(g.width);
  int level = 40;
  for (int c = 0; c < g.width; ++c) {
    const unsigned r = rng() % 4;
    if (r == 0 && level > 20) --level;
    if (r == 1 && level < 60) ++level;
    ground[c] = level;
  }
  auto at = [&](int c, int r) -> char& { return g.shapes[static_cast<std::size_t>(r * g.width + c)]; };
  for (int c = 0; c < g.width; ++c)
    for (int r = (c == 0 || c == g.width - 1) ? 0 : ground[c]; r < g.height; ++r) at(c, r) = 0x0f;
  for (int c = 1; c + 2 < g.width; ++c) {
    if (ground[c + 1] == ground[c] - 1) at(c, ground[c] - 1) |= 0x10;
    if (ground[c + 1] == ground[c] + 1) at(c + 1, ground[c]) |= 0x20;
  }
  return g;
}

shape_grid random_map() {
  shape_grid g{128, 128, std::string(128 * 128, '\0')};
  std::mt19937 rng(11);
  for (char& s : g.shapes)
    if (rng() % 10 < 3) s = static_cast<char>(rng() % 256);
  return g;
}

// The grid as a map file; each shape byte is its own legend character.
std::unique_ptr<TileMap> tile_map_of(const shape_grid& g) {
  std::map<char, corvane::content::map_cell_legend> legend;
  std::vector<std::string> rows;
  for (int r = 0; r < g.height; ++r) rows.push_back(g.shapes.substr(static_cast<std::size_t>(r * g.width), g.width));
  for (char s : g.shapes) legend[s].shape = static_cast<std::uint8_t>(s);
  return std::make_unique<TileMap>("bench_map", corvane::content::tile_map_file("bench_tiles", rows, legend).bytes());
}

// Final, with the box and the collision answers in one call each, as the
// game's actors.
class walker final : public entity {
 public:
  walker(int size, int cut, bool solid, int dir) : size(size), cut(cut), solid(solid), dir(dir) {}
  void draw_subpixel(const frame_view&, int, int) override {}
  int width() const override { return size; }
  int height() const override { return size; }
  int corner_cut() const override { return cut; }
  box_geometry geometry() const override { return geometry_of(*this); }
  collision_answers collision() const override { return collision_answers_of(*this); }
  bool is_solid() const override { return solid; }

  const int size, cut;
  const bool solid;
  int dir;
};

struct walker_start {
  int x, y, size, cut;
  bool solid;
  int dir;
};

std::vector<walker_start> walker_starts(const shape_grid& g, int count) {
  std::mt19937 rng(static_cast<unsigned>(count));
  std::vector<walker_start> starts;
  for (int i = 0; i < count; ++i) {
    const int column = 2 + static_cast<int>(rng() % static_cast<unsigned>(g.width - 4));
    int top = 0;
    while (g.shapes[static_cast<std::size_t>(top * g.width + column)] == 0) ++top;
    // Dropped from a little above the ground.
    starts.push_back({column * 256 + 128, top * 256 - 96 - 40, 24, 4, rng() % 10 == 0, rng() % 2 ? 2 : 6});
  }
  return starts;
}

// The current level over the map, for one benchmark.
class level_scope {
 public:
  explicit level_scope(const shape_grid& g) : map(tile_map_of(g)) {
    auto level = boost::make_shared<Level>();
    level->map = map.get();
    game::set_current_level(level);
  }
  ~level_scope() {
    game::clear_objects();
    game::set_current_level(nullptr);
    game::current().level_map = nullptr;
  }

 private:
  std::unique_ptr<TileMap> map;
};

struct our_walkers {
  explicit our_walkers(const std::vector<walker_start>& starts) {
    for (const walker_start& s : starts) {
      all.emplace_back(new walker(s.size, s.cut, s.solid, s.dir));
      all.back()->set_position(s.x, s.y);
      game::add_object(all.back());
    }
  }

  std::size_t tick() {
    std::size_t found = 0;
    for (const auto& w : all) {
      if (w->walk(w->dir, 8) == 0) w->dir = 8 - w->dir;
      if (w->can_fall(true)) w->move(4, 16);
      found += w->overlapping_objects().size();
    }
    return found;
  }

  std::string positions() const {
    std::string p;
    for (const auto& w : all) p += (p.empty() ? "" : ";") + std::to_string(w->x()) + "," + std::to_string(w->y());
    return p;
  }

  std::vector<boost::intrusive_ptr<walker>> all;
};

// The walkers and the probe batch over the movement peer's functions.
constexpr const char* walker_peer_lua = R"lua(
local m = movement
local walk, can_fall, move, overlapping = m.walk, m.can_fall, m.move, m.overlapping
local free_distance, blocked = m.free_distance, m.blocked
local objects = {}

function add_walker(x, y, w, h, cut, solid, dir)
  local e = {x = x, y = y, w = w, h = h, hx = w // 2, hy = h // 2, cut = cut, solid = solid ~= 0, dir = dir}
  objects[#objects + 1] = m.add(e)
end

function tick()
  local found = 0
  for i = 1, #objects do
    local w = objects[i]
    if walk(w, w.dir, 8) == 0 then w.dir = 8 - w.dir end
    if can_fall(w, true) then move(w, 4, 16) end
    found = found + #overlapping(w)
  end
  return found
end

function positions()
  local p = {}
  for i = 1, #objects do p[#p + 1] = objects[i].x .. "," .. objects[i].y end
  return table.concat(p, ";")
end

-- The probe batch: probes[i] = {x, y, d}; a box of 32 x 32 with cut 4.
function probe_batch(probes)
  local e = {x = 0, y = 0, w = 32, h = 32, hx = 16, hy = 16, cut = 4, solid = false}
  local sum = 0
  for i = 1, #probes, 3 do
    e.x, e.y = probes[i], probes[i + 1]
    local d = probes[i + 2]
    sum = sum + free_distance(e, d, 100)
    if blocked(e, d) then sum = sum + 1000 end
  end
  return sum
end
)lua";

class lua_peer : public corvane::bench::lua_peer {
 public:
  explicit lua_peer(const shape_grid& g)
      : corvane::bench::lua_peer({corvane::bench::movement_peer_lua, walker_peer_lua}) {
    lua_getglobal(lua, "movement");
    lua_getfield(lua, -1, "set_map");
    lua_pushlstring(lua, g.shapes.data(), g.shapes.size());
    lua_pushinteger(lua, g.width);
    lua_pushinteger(lua, g.height);
    call(3, 0);
    lua_pop(lua, 1);
  }

  void add_walkers(const std::vector<walker_start>& starts) {
    for (const walker_start& s : starts) call("add_walker", {s.x, s.y, s.size, s.size, s.cut, s.solid, s.dir});
  }

  std::string positions() { return string_call("positions"); }

  // Leaves the probes in the registry for probe_batch.
  void push_probes(const std::vector<int>& probes) {
    lua_createtable(lua, static_cast<int>(probes.size()), 0);
    for (std::size_t i = 0; i < probes.size(); ++i) {
      lua_pushinteger(lua, probes[i]);
      lua_rawseti(lua, -2, static_cast<lua_Integer>(i + 1));
    }
    probes_ref = luaL_ref(lua, LUA_REGISTRYINDEX);
  }

  long long probe_batch() {
    lua_getglobal(lua, "probe_batch");
    lua_rawgeti(lua, LUA_REGISTRYINDEX, probes_ref);
    call(1, 1);
    const long long v = lua_tointeger(lua, -1);
    lua_pop(lua, 1);
    return v;
  }

 private:
  int probes_ref = LUA_NOREF;
};

class probe_box final : public entity {
 public:
  void draw_subpixel(const frame_view&, int, int) override {}
  int corner_cut() const override { return 4; }
  box_geometry geometry() const override { return geometry_of(*this); }
  collision_answers collision() const override { return collision_answers_of(*this); }
};

constexpr int probe_count = 1000000;

// x, y, direction per probe, anywhere on the map.
const std::vector<int>& probes() {
  static const std::vector<int> p = [] {
    std::mt19937 rng(3);
    std::vector<int> v;
    for (int i = 0; i < probe_count; ++i) {
      v.push_back(static_cast<int>(rng() % (128 * 256)));
      v.push_back(static_cast<int>(rng() % (128 * 256)));
      v.push_back(static_cast<int>(rng() % 8));
    }
    return v;
  }();
  return p;
}

long long our_probe_batch(probe_box& e, const std::vector<int>& p) {
  long long sum = 0;
  for (std::size_t i = 0; i < p.size(); i += 3) {
    e.set_position(p[i], p[i + 1]);
    sum += e.free_distance(p[i + 2], 100);
    if (e.blocked(p[i + 2])) sum += 1000;
  }
  return sum;
}

constexpr int checked_ticks = 60;

// Both sides walk the same walkers and probe the same places; a
// difference ends the run before any timing.
void check_agreement() {
  struct walker_case {
    int map_width, count;
  };
  for (const walker_case w : {walker_case{walker_map_width, 1000}, walker_case{walker_map_width, 4000},
                              walker_case{wide_walker_map_width, 4000}}) {
    const shape_grid g = walker_map(w.map_width);
    const int count = w.count;
    level_scope scope(g);
    our_walkers ours(walker_starts(g, count));
    lua_peer peer(g);
    peer.add_walkers(walker_starts(g, count));
    long long contacts = 0;
    for (int t = 0; t < checked_ticks; ++t) {
      const std::size_t found = ours.tick();
      if (static_cast<long long>(found) != peer.integer_call("tick")) {
        std::fprintf(stderr, "Walkers: contacts differ at tick %d\n", t);
        std::exit(1);
      }
      contacts += static_cast<long long>(found);
    }
    if (ours.positions() != peer.positions()) {
      std::fprintf(stderr, "Walkers: final positions differ (%d walkers)\n", count);
      std::exit(1);
    }
    std::printf("walkers %d on %d cells: %lld contacts in the first %d ticks, both sides\n", count, w.map_width,
                contacts, checked_ticks);
  }
  const shape_grid r = random_map();
  level_scope scope(r);
  probe_box e;
  lua_peer peer(r);
  peer.push_probes(probes());
  if (our_probe_batch(e, probes()) != peer.probe_batch()) {
    std::fprintf(stderr, "Probes: answers differ\n");
    std::exit(1);
  }
}

// The objects overlapping_objects returned, per tick: the output whose
// size grows with the crowding.
void count_contacts(benchmark::State& state, double found) {
  state.counters["contacts"] = benchmark::Counter(found / static_cast<double>(state.iterations()));
}

void run_our_walkers(benchmark::State& state, int map_width) {
  const shape_grid g = walker_map(map_width);
  level_scope scope(g);
  our_walkers walkers(walker_starts(g, static_cast<int>(state.range(0))));
  std::size_t found = 0;
  for (auto _ : state) found += walkers.tick();
  benchmark::DoNotOptimize(found);
  count_contacts(state, static_cast<double>(found));
}

void run_peer_walkers(benchmark::State& state, int map_width) {
  const shape_grid g = walker_map(map_width);
  lua_peer peer(g);
  peer.add_walkers(walker_starts(g, static_cast<int>(state.range(0))));
  long long found = 0;
  for (auto _ : state) found += peer.integer_call("tick");
  benchmark::DoNotOptimize(found);
  count_contacts(state, static_cast<double>(found));
}

// Walkers crowd together as they go, so a tick later in the walk does more
// work: every repetition starts a fresh walk and both sides time the same
// ticks of it.
constexpr int timed_walker_ticks = 30;

void BM_ours_walkers(benchmark::State& state) { run_our_walkers(state, walker_map_width); }
void BM_peer_walkers__lua(benchmark::State& state) { run_peer_walkers(state, walker_map_width); }
// The same walkers per cell of ground as 1,000 on the narrow map.
void BM_ours_wide_walkers(benchmark::State& state) { run_our_walkers(state, wide_walker_map_width); }
void BM_peer_wide_walkers__lua(benchmark::State& state) { run_peer_walkers(state, wide_walker_map_width); }

void BM_ours_probes(benchmark::State& state) {
  const shape_grid g = random_map();
  level_scope scope(g);
  probe_box e;
  long long sum = 0;
  for (auto _ : state) sum += our_probe_batch(e, probes());
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2 * probe_count);
}

void BM_peer_probes__lua(benchmark::State& state) {
  const shape_grid g = random_map();
  lua_peer peer(g);
  peer.push_probes(probes());
  long long sum = 0;
  for (auto _ : state) sum += peer.probe_batch();
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2 * probe_count);
}

// Five repetitions each, compared by their medians.
BENCHMARK(BM_ours_walkers)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(timed_walker_ticks)->Repetitions(5);
BENCHMARK(BM_peer_walkers__lua)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timed_walker_ticks)
    ->Repetitions(5);
BENCHMARK(BM_ours_wide_walkers)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(timed_walker_ticks)->Repetitions(5);
BENCHMARK(BM_peer_wide_walkers__lua)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timed_walker_ticks)
    ->Repetitions(5);
BENCHMARK(BM_ours_probes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_peer_probes__lua)->Unit(benchmark::kMillisecond)->Repetitions(5);

struct walker_labels {
  static constexpr const char* title = "walkers: ms per tick";
  static constexpr const char* small = "1000";
  static constexpr const char* large = "4000";
};

// The growth table, then per side the contacts per tick and the growth
// from 1,000 walkers on the narrow map to 4,000 on the narrow and on the
// wide one.
class walker_reporter : public corvane::bench::growth_reporter<walker_labels> {
 public:
  using growth_reporter::growth_reporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    growth_reporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || !is_compared(run)) continue;
      const std::string& name = run.run_name.function_name;
      const bool ours = name.rfind("BM_ours_", 0) == 0;
      if (!ours && name.rfind("BM_peer_", 0) != 0) continue;
      const bool wide = name.find("wide_walkers") != std::string::npos;
      if (!wide && name.find("_walkers") == std::string::npos) continue;
      side& s = ours ? our_side : peer_side;
      const auto contacts = run.counters.find("contacts");
      const sample taken{run.GetAdjustedCPUTime(), contacts == run.counters.end() ? 0 : contacts->second.value};
      if (wide) s.wide = taken;
      else if (run.run_name.args == "1000") s.small = taken;
      else if (run.run_name.args == "4000") s.large = taken;
    }
  }

  void Finalize() override {
    growth_reporter::Finalize();
    std::printf("\n%-22s %15s %15s %15s %10s %10s\n", "walkers: ms, contacts", "1000 / 256", "4000 / 256",
                "4000 / 1024", "growth 256", "growth 1024");
    for (const auto& [label, s] : {std::pair{"ours", our_side}, std::pair{"peer (lua)", peer_side}}) {
      if (s.small.ms <= 0) continue;
      std::printf("%-22s %15.3f %15.3f %15.3f %9.2fx %9.2fx  (time; goal <= 5x)\n", label, s.small.ms, s.large.ms,
                  s.wide.ms, s.large.ms / s.small.ms, s.wide.ms / s.small.ms);
      if (s.small.contacts > 0)
        std::printf("%-22s %15.0f %15.0f %15.0f %9.2fx %9.2fx  (contacts)\n", "", s.small.contacts,
                    s.large.contacts, s.wide.contacts, s.large.contacts / s.small.contacts,
                    s.wide.contacts / s.small.contacts);
    }
    std::printf("(contacts per timed tick; both sides time the same first ticks of a fresh walk)\n");
  }

 private:
  struct sample {
    double ms = 0, contacts = 0;
  };
  struct side {
    sample small, large, wide;
  };
  side our_side, peer_side;
};

}  // namespace

int main(int argc, char** argv) {
  check_agreement();
  return corvane::bench::growth_main<walker_labels, walker_reporter>(
      argc, argv, {{"walkers/1000", 30}, {"walkers/4000", 30}, {"probes", 20}});
}
