// A benchmark main that, besides the usual table, prints how our code fares
// against its peers. Pair benchmarks by name: BM_ours_<case> and
// BM_peer_<case>, or BM_peer_<case>__<peer> where one case has several
// peers (same arguments); the summary gives peer time / our time, so a ratio
// above 1 means we are faster. Benchmarks run with repetitions are compared
// by their medians.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvane::bench {

struct compare_options {
  // CPU time is steadier on a shared machine, but counts only the calling
  // thread of this process: keep wall time where the work runs elsewhere
  // (worker threads, child processes).
  bool cpu_time = false;
  // Prints a second summary by the other time, for work on several threads
  // whose benchmarks measure the whole process's CPU time: a side that is
  // quick by the clock but keeps its threads busy shows in CPU time.
  bool both_times = false;
  // Runs the repetitions of all benchmarks in a random interleaved order, so
  // that a change in the machine's load touches both sides of a pair alike.
  bool interleave = false;
  // The ratio a case aims at, printed beside it; keyed like the summary's
  // cases, "<case>" or "<case>/<arguments>".
  std::map<std::string, double> targets = {};
};

class compare_reporter : public benchmark::ConsoleReporter {
 public:
  explicit compare_reporter(compare_options options) : options(std::move(options)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || !is_compared(run)) continue;
      const std::string& name = run.run_name.function_name;
      // Arguments only: minimum time, repetitions and the like are the same
      // for both sides of a pair and would only clutter the summary.
      const std::string args = run.run_name.args.empty() ? "" : "/" + run.run_name.args;
      const double multiplier = benchmark::GetTimeUnitMultiplier(run.time_unit);
      const times seconds{run.GetAdjustedRealTime() / multiplier, run.GetAdjustedCPUTime() / multiplier};
      if (name.rfind("BM_ours_", 0) == 0) ours[name.substr(8) + args] = seconds;
      if (name.rfind("BM_peer_", 0) == 0) peers.push_back({name.substr(8), args, seconds});
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    print_summary(options.cpu_time);
    if (options.both_times) print_summary(!options.cpu_time);
  }

 protected:
  // One time per benchmark: the single run, or the median of repetitions.
  static bool is_compared(const Run& run) {
    if (run.run_type == Run::RT_Aggregate) return run.aggregate_name == "median";
    return run.repetitions <= 1;
  }

 private:
  struct times {
    double wall, cpu;
    double by(bool cpu_time) const { return cpu_time ? cpu : wall; }
  };
  struct peer_run {
    std::string function, args;
    times seconds;
  };

  void print_summary(bool cpu_time) const {
    std::printf("\n%-56s %12s (%s time)\n", "case (peer)", "peer / ours", cpu_time ? "CPU" : "wall");
    for (const peer_run& run : peers) {
      // "<case>__<peer>"; a case with a single peer may leave the peer out.
      std::string key = run.function, peer = "peer";
      if (const auto split = key.find("__"); split != std::string::npos) {
        peer = key.substr(split + 2);
        key.resize(split);
      }
      key += run.args;
      const auto it = ours.find(key);
      if (it == ours.end() || it->second.by(cpu_time) <= 0) continue;
      std::printf("%-56s %12.2f", (key + " (" + peer + ")").c_str(),
                  run.seconds.by(cpu_time) / it->second.by(cpu_time));
      if (const auto target = options.targets.find(key); target != options.targets.end())
        std::printf("  (target >= %.2f)", target->second);
      std::printf("\n");
    }
  }

  compare_options options;
  std::map<std::string, times> ours;
  std::vector<peer_run> peers;
};

// Reporter: compare_reporter or a class derived from it that prints more,
// made from the options.
template <typename Reporter = compare_reporter>
int compare_main(int argc, char** argv, compare_options options = {}) {
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Before the caller's own flags, which may still turn it off.
  if (options.interleave) args.insert(args.begin() + 1, interleave);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter(std::move(options));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace corvane::bench

#define CORVANE_BENCHMARK_COMPARE_MAIN() \
  int main(int argc, char** argv) { return corvane::bench::compare_main(argc, argv); }
