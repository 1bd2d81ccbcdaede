// Console reporter that also prints, for each pair of benchmarks doing the
// same work, how many times faster ours is than the peer (peer time / ours).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace corvane::bench {

class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  // Each pair names our benchmark function first and its peer second.
  explicit ratio_reporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times[run.run_name.function_name] = run.GetAdjustedRealTime();
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (peer time / our time; above 1 means ours is faster):\n");
    for (const auto& [ours, peer] : pairs) {
      const auto our_time = times.find(ours), peer_time = times.find(peer);
      if (our_time == times.end() || peer_time == times.end() || our_time->second <= 0) continue;
      std::printf("  %-40s vs %-40s %6.2f\n", ours.c_str(), peer.c_str(), peer_time->second / our_time->second);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs;
  std::map<std::string, double> times;
};

// The body of a benchmark executable's main.
inline int run_with_ratios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ratio_reporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace corvane::bench
