// A benchmark main that, besides the usual table, prints how our code fares
// against its peers. Pair benchmarks by name: BM_ours_<case> and
// BM_peer_<case>, or BM_peer_<case>__<peer> where one case has several
// peers (same arguments); the summary gives peer time / our time, so a ratio
// above 1 means we are faster.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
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
      if (name.rfind("BM_ours_", 0) == 0) ours[name.substr(8)] = run.GetAdjustedRealTime();
      if (name.rfind("BM_peer_", 0) == 0) peers.emplace_back(name.substr(8), run.GetAdjustedRealTime());
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-56s %12s\n", "case (peer)", "peer / ours");
    for (const auto& [label, peer_time] : peers) {
      // "<case>__<peer>" with the benchmark's arguments after the case.
      std::string key = label, peer = "peer";
      if (const auto split = label.find("__"); split != std::string::npos) {
        const auto args = label.find('/', split);
        peer = label.substr(split + 2, args == std::string::npos ? std::string::npos : args - split - 2);
        key = label.substr(0, split) + (args == std::string::npos ? "" : label.substr(args));
      }
      const auto it = ours.find(key);
      if (it == ours.end() || it->second <= 0) continue;
      std::printf("%-56s %12.2f\n", (key + " (" + peer + ")").c_str(), peer_time / it->second);
    }
  }

 private:
  std::map<std::string, double> ours;
  std::vector<std::pair<std::string, double>> peers;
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
