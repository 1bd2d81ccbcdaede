// The running game over the sample with a hostile mod, through the game's
// own run loop with a frame drawn each tick (the software display, the
// manual clock), against the same room with monsters that behave as the
// sample's do. CPU per tick, with the goals: a tick whose scripts would
// loop for ever costs at most 0.1 s, and a room held at the object budget
// plays at 30 ticks a second or more. The ticks are timed alone, as the
// run loop runs them, and the full room also with a frame drawn after each
// tick (the software driver drawing 16,384 sprites, most of that time; the
// run loop runs up to eight ticks a frame when they fall behind).
//
// - Ten at the budget: the first room's two walkers and eight more made by
//   the first one's init; every update event loops without end. The peer:
//   ten of the sample's walkers, awake.
// - The full room: walkers that make another walker on every update, from
//   two to the object budget (16,384 objects) in a dozen ticks, then meet
//   it on every tick. The peer: as many walkers that stop making more just
//   below the budget, so that all of them update on every tick.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game/script/run_budget.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"
#include "support/compare_main.hpp"
#include "support/world/modded_game.hpp"

namespace {

using namespace corvane::vantrel;

constexpr char room[] = "caverns/entrance";
constexpr int ticks_per_iteration = 10;

// The sample walker's look, then its events.
std::string walker(const std::string& events) {
  return "width 28\nheight 28\nx_offset 14\ny_offset 14\nappearance creatures 0 -2 -20\n" + events;
}

// The first walker's init makes eight more: ten in the room.
const std::string ten_walkers_init =
    "on init:\n    speed = 1\n    hp = 8\n    aux0 = 1\n    if $made: return 0\n    $made = 1\n"
    "    for i in [0, 1, 2, 3, 4, 5, 6, 7]: create_monster(x, y, \"walker\", 1)\n";

const std::string sample_update =
    "on update:\n    apply_gravity()\n    if walk_without_falling() == 0:\n        reverse_direction()\n"
    "    frame = frame + 1\n";

// A list of 2,048 made in 12 steps, walked three deep: 8.6 billion passes.
const std::string endless_update =
    "on update:\n    k = [0]\n"
    "    k.append(*k)\n    k.append(*k)\n    k.append(*k)\n    k.append(*k)\n    k.append(*k)\n    k.append(*k)\n"
    "    k.append(*k)\n    k.append(*k)\n    k.append(*k)\n    k.append(*k)\n    k.append(*k)\n"
    "    for a in k:\n        for b in k:\n            for c in k: $spins = $spins + 1\n";

const std::string creating_init = "on init:\n    speed = 1\n    hp = 8\n";

// Below the budget by the heroine, her shadow and some room to spare.
const std::string creating_update = sample_update + "    create_monster(x, y, \"walker\", 1)\n";
const std::string stopping_update =
    sample_update + "    if $made < " + std::to_string(game::max_live_objects - 64) +
    ":\n        $made = $made + 1\n        create_monster(x, y, \"walker\", 1)\n";

double thread_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What a child measured: the CPU time of each run of ticks_per_iteration
// ticks, and the room after them.
struct room_figures {
  std::vector<double> ms;
  double objects = 0, tick_steps = 0, runs_not_started = 0;
  bool in_room = false;
};

// Ticks alone, as the run loop runs them (game::update() with the tick's
// script steps), or played through the run loop with a frame drawn each.
enum class timed { ticks, ticks_and_frames };

// The room with the mod's walker, played in a child of its own (a mod's
// mount and the content caches last for the process) until it settles;
// then `runs` times ticks_per_iteration ticks.
room_figures play_in_child(const std::string& walker_text, int settling_ticks, int runs, timed what) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    std::vector<double> out;
    {
      corvane::vantrel::testing::modded_game game(CORVANE_SAMPLE_ARCHIVE, {{"monsters/walker.txt", walker(walker_text)}});
      game.begin(room, 0);
      game.play(settling_ticks);
      for (int r = 0; r < runs; ++r) {
        const double from = thread_ms();
        if (what == timed::ticks_and_frames) {
          game.play(ticks_per_iteration);
        } else {
          for (int t = 0; t < ticks_per_iteration; ++t) {
            const script_tick scripts;
            game::update();
          }
        }
        out.push_back(thread_ms() - from);
      }
      out.push_back(static_cast<double>(game::object_list().size()));
      out.push_back(static_cast<double>(last_tick_steps().spent));
      out.push_back(static_cast<double>(last_tick_steps().runs_not_started));
      out.push_back(game::session_running() && game::current().level_name == room ? 1 : 0);
    }
    const auto bytes = static_cast<std::size_t>(out.size() * sizeof(double));
    _exit(write(pipe_ends[1], out.data(), bytes) == static_cast<ssize_t>(bytes) ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::vector<double> in(static_cast<std::size_t>(runs) + 4);
  const auto bytes = static_cast<ssize_t>(in.size() * sizeof(double));
  ssize_t got = 0;
  while (got < bytes) {
    const ssize_t n = read(pipe_ends[0], reinterpret_cast<char*>(in.data()) + got, static_cast<std::size_t>(bytes - got));
    if (n <= 0) break;
    got += n;
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  room_figures f;
  if (got != bytes || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return f;
  f.ms.assign(in.begin(), in.begin() + runs);
  f.objects = in[runs];
  f.tick_steps = in[runs + 1];
  f.runs_not_started = in[runs + 2];
  f.in_room = in[runs + 3] != 0;
  return f;
}

constexpr int runs_per_repetition = 3;

void time_room(benchmark::State& state, const std::string& walker_text, int settling_ticks, timed what) {
  const room_figures f = play_in_child(walker_text, settling_ticks, runs_per_repetition, what);
  if (!f.in_room) {
    state.SkipWithError("the game failed or left the room");
    return;
  }
  std::size_t run = 0;
  double total_ms = 0;
  for (auto _ : state) {
    total_ms += f.ms[run];
    state.SetIterationTime(f.ms[run++] / 1e3);
  }
  const double per_tick = total_ms / (static_cast<double>(run) * ticks_per_iteration);
  state.counters["ms_per_tick"] = per_tick;
  state.counters["ticks_per_s"] = 1000.0 / per_tick;
  state.counters["objects"] = f.objects;
  state.counters["tick_steps"] = f.tick_steps;
  state.counters["not_started"] = f.runs_not_started;
}

const std::string ten_at_the_budget = ten_walkers_init + endless_update, ten_sample = ten_walkers_init + sample_update;
const std::string full_room = creating_init + creating_update, full_sample = creating_init + stopping_update;

void BM_ours_ten_at_the_budget(benchmark::State& state) { time_room(state, ten_at_the_budget, 5, timed::ticks); }
void BM_peer_ten_at_the_budget__sample_walkers(benchmark::State& state) {
  time_room(state, ten_sample, 5, timed::ticks);
}
void BM_ours_full_room(benchmark::State& state) { time_room(state, full_room, 40, timed::ticks); }
void BM_peer_full_room__sample_walkers(benchmark::State& state) { time_room(state, full_sample, 40, timed::ticks); }
void BM_ours_full_room_with_frames(benchmark::State& state) {
  time_room(state, full_room, 40, timed::ticks_and_frames);
}
void BM_peer_full_room_with_frames__sample_walkers(benchmark::State& state) {
  time_room(state, full_sample, 40, timed::ticks_and_frames);
}

// The time of each run of ticks is the child's CPU time for it.
#define HOSTILE_ROOM(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(runs_per_repetition)->Repetitions(3)
HOSTILE_ROOM(BM_ours_ten_at_the_budget);
HOSTILE_ROOM(BM_peer_ten_at_the_budget__sample_walkers);
HOSTILE_ROOM(BM_ours_full_room);
HOSTILE_ROOM(BM_peer_full_room__sample_walkers);
HOSTILE_ROOM(BM_ours_full_room_with_frames);
HOSTILE_ROOM(BM_peer_full_room_with_frames__sample_walkers);

}  // namespace

int main(int argc, char** argv) {
  // No window and no sound card: the display is the software driver's.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::printf("goals: ten_at_the_budget <= 100 ms per tick; full_room >= 30 ticks per second\n");
  return corvane::bench::compare_main(argc, argv);
}
