// A benchmark main that, besides the usual table, prints how our code fares
// against its peer. Pair benchmarks by name: BM_ours_<case> and
// BM_peer_<case> (same arguments); the summary gives peer time / our time,
// so a ratio above 1 means we are faster.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace corvane::bench {

class compare_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      for (const char* side : {"BM_ours_", "BM_peer_"}) {
        const std::string prefix = side;
        if (name.rfind(prefix, 0) == 0)
          times[name.substr(prefix.size())][prefix == "BM_ours_" ? 0 : 1] = run.GetAdjustedRealTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %12s\n", "case", "peer / ours");
    for (const auto& [name, pair] : times)
      if (pair[0] > 0 && pair[1] > 0) std::printf("%-48s %12.2f\n", name.c_str(), pair[1] / pair[0]);
  }

 private:
  std::map<std::string, double[2]> times;
};

inline int compare_main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  compare_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace corvane::bench

#define CORVANE_BENCHMARK_COMPARE_MAIN() \
  int main(int argc, char** argv) { return corvane::bench::compare_main(argc, argv); }
