// The cycle collector against CPython 3's: one full collection of 10^6
// objects in 5 × 10^5 two-cycles whose roots were dropped, and the amortised
// cost of creating and tracking objects when 10 % become cyclic garbage.
// Python (Debian's python3.11, named by its path so that no other python3 on
// the path stands in) times its own gc.collect() (interpreter start and
// graph building stay out of the measurement) and prints the seconds and
// the objects it found unreachable; both sides must free every object of
// the cycles, or the run stops. The memory case
// reports the bytes each tracked object costs beyond its own fields.
//
// Each side's collection is timed in seven repetitions of one collection,
// each on a graph built anew (ours in a new collector, Python's in a new
// interpreter), and the two are compared by their medians, so that one run
// slowed by the machine's load hardly moves the figure. The pair runs
// first and back to back: the other cases leave our heap's free chunks in
// an order that would scatter our next graph, while Python's always starts
// on a fresh heap. The first full collection of our process also maps its
// table's memory, which a virtual machine may have to back with memory of
// its own first; the repetitions' rows show it.
//
// The whole run, and every Python it starts, keeps to the processor it
// started on: on a virtual machine one processor may run markedly slower
// than another while the host is busy, and a pair split across two of them
// would measure the processors instead of the collectors.
//
// The collector logs every collection; run with 2>/dev/null for a clean table.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/garbage_collector.hpp"
#include "support/compare_main.hpp"
#include "util/platform/null_console.hpp"

extern char** environ;

namespace {

using corvane::garbage_collector;
using corvane::platform::null_console;
using corvane::gc_handle;
using corvane::gc_visitor;
using corvane::managed_object;

constexpr int object_count = 1'000'000;
constexpr int live_window = 100'000;

constexpr const char* python = "/usr/bin/python3.11";

// One reference, like a Python object with a single slot.
class node : public managed_object {
 public:
  ~node() override { ++destroyed; }
  void traverse(gc_visitor visit) override { visit(&other); }
  gc_handle other;
  static inline long long destroyed = 0;
};

node* new_tracked(garbage_collector& collector, gc_handle& holder) {
  auto* created = new node;
  holder.reset(created);
  collector.track(created);
  return created;
}

struct python_result {
  double seconds;
  long long found;  // what the script prints after the seconds, 0 if nothing
};

// Runs python with `script` and its arguments; the seconds it prints (and
// a count after them), or nothing when it failed.
std::optional<python_result> python_run(const std::string& script, const std::vector<std::string>& args) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::vector<std::string> words{python, "-c", script};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, python, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  close(pipe_ends[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  python_result result{};
  if (std::sscanf(output.c_str(), "%lf %lld", &result.seconds, &result.found) < 1) return std::nullopt;
  return result;
}

void BM_ours_full_collection_of_two_cycles(benchmark::State& state) {
  const null_console quiet;
  for (auto _ : state) {
    garbage_collector collector;
    {
      std::vector<gc_handle> roots(object_count / 2);
      for (gc_handle& root : roots) {
        gc_handle second;
        node* a = new_tracked(collector, root);
        node* b = new_tracked(collector, second);
        a->other = second;
        b->other = root;
      }
    }
    const auto start = std::chrono::steady_clock::now();
    const long long destroyed_before = node::destroyed;
    collector.collect(garbage_collector::oldest_generation);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (node::destroyed - destroyed_before != object_count) {
      state.SkipWithError("the collection did not free every object of the cycles");
      break;
    }
  }
}
constexpr int collection_repetitions = 7;

BENCHMARK(BM_ours_full_collection_of_two_cycles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(collection_repetitions);

void BM_peer_full_collection_of_two_cycles__cpython(benchmark::State& state) {
  static const std::string script = R"(
import gc, sys, time
class Node:
    __slots__ = ('other',)
roots = []
for _ in range(int(sys.argv[1]) // 2):
    a, b = Node(), Node()
    a.other, b.other = b, a
    roots.append(a)
del a, b, roots
start = time.perf_counter()
found = gc.collect()
print(time.perf_counter() - start, found)
)";
  for (auto _ : state) {
    const std::optional<python_result> run = python_run(script, {std::to_string(object_count)});
    if (!run) {
      state.SkipWithError("python3.11 failed");
      break;
    }
    if (run->found != object_count) {
      state.SkipWithError("python's collection did not find every object of the cycles");
      break;
    }
    state.SetIterationTime(run->seconds);
  }
}
BENCHMARK(BM_peer_full_collection_of_two_cycles__cpython)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(collection_repetitions);

// Every tenth object refers to itself and is dropped at once; the others
// replace the oldest of a window of live objects, which then dies by its
// count alone.
void BM_ours_track_with_cyclic_garbage(benchmark::State& state) {
  const null_console quiet;
  garbage_collector collector;
  std::vector<gc_handle> window(live_window);
  std::size_t slot = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < object_count; ++i) {
      if (i % 10 == 0) {
        gc_handle garbage;
        node* cyclic = new_tracked(collector, garbage);
        cyclic->other = garbage;
      } else {
        new_tracked(collector, window[slot]);
        slot = (slot + 1) % window.size();
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations() * object_count);
}
BENCHMARK(BM_ours_track_with_cyclic_garbage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_peer_track_with_cyclic_garbage__cpython(benchmark::State& state) {
  static const std::string script = R"(
import sys, time
class Node:
    __slots__ = ('other',)
count, window_size = int(sys.argv[1]), int(sys.argv[2])
window = [None] * window_size
slot = 0
start = time.perf_counter()
for i in range(count):
    if i % 10 == 0:
        garbage = Node()
        garbage.other = garbage
    else:
        window[slot] = Node()
        slot = (slot + 1) % window_size
print(time.perf_counter() - start)
)";
  for (auto _ : state) {
    const std::optional<python_result> run =
        python_run(script, {std::to_string(object_count), std::to_string(live_window)});
    if (!run) {
      state.SkipWithError("python3.11 failed");
      break;
    }
    state.SetIterationTime(run->seconds);
  }
  state.SetItemsProcessed(state.iterations() * object_count);
}
BENCHMARK(BM_peer_track_with_cyclic_garbage__cpython)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Heap bytes per tracked object, minus the bytes of the class's own field:
// what being a managed object costs (links, counts, weak and handle slots,
// the vtable pointer and the allocator's header).
void BM_memory_per_tracked_object(benchmark::State& state) {
  const null_console quiet;
  constexpr int count = 100'000;
  double overhead = 0;
  for (auto _ : state) {
    garbage_collector collector;
    std::vector<gc_handle> held(count);
    const std::size_t before = mallinfo2().uordblks;
    for (gc_handle& handle : held) new_tracked(collector, handle);
    const std::size_t after = mallinfo2().uordblks;
    overhead = static_cast<double>(after - before) / count - static_cast<double>(sizeof(gc_handle));
  }
  state.counters["overhead_bytes"] = overhead;
  state.counters["sizeof_managed_object"] = static_cast<double>(sizeof(managed_object));
}
BENCHMARK(BM_memory_per_tracked_object)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The Pythons started by posix_spawn inherit the mask. Where the
  // processor cannot be told, the run goes on unpinned.
  if (const int cpu = sched_getcpu(); cpu >= 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  return corvane::bench::compare_main(argc, argv, {.targets = {{"full_collection_of_two_cycles", 2.0}}});
}
