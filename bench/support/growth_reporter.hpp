// The comparison summary, then how each side's time per iteration (CPU
// time; the median, with repetitions) grows from one argument to a larger
// one, with the counter "p99_ms" beside the mean where a benchmark reports
// it. Labels gives the table's title and the two arguments as static
// constexpr const char* members title, small and large, and may give the
// growth aimed at as a static constexpr double goal (else 5).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/compare_main.hpp"

namespace corvane::bench {

template <typename Labels>
class growth_reporter : public compare_reporter {
 public:
  using compare_reporter::compare_reporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    compare_reporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || !is_compared(run)) continue;
      sample& s = ticks[run.run_name.function_name][run.run_name.args];
      s.mean = run.GetAdjustedCPUTime();
      if (const auto p99 = run.counters.find("p99_ms"); p99 != run.counters.end()) s.p99 = p99->second.value;
    }
  }

  void Finalize() override {
    compare_reporter::Finalize();
    std::printf("\n%-30s %12s %10s %12s %10s %8s\n", Labels::title, (std::string(Labels::small) + " mean").c_str(),
                "p99", (std::string(Labels::large) + " mean").c_str(), "p99", "growth");
    for (const auto& [name, by_argument] : ticks) {
      const auto small = by_argument.find(Labels::small), large = by_argument.find(Labels::large);
      if (small == by_argument.end() || large == by_argument.end() || small->second.mean <= 0) continue;
      std::printf("%-30s %12.3f %10s %12.3f %10s %7.2fx  (goal <= %gx)\n", name.c_str(), small->second.mean,
                  p99_text(small->second).c_str(), large->second.mean, p99_text(large->second).c_str(),
                  large->second.mean / small->second.mean, goal());
    }
  }

 private:
  struct sample {
    double mean = 0;
    double p99 = -1;  // none reported
  };

  static constexpr double goal() {
    if constexpr (requires { Labels::goal; })
      return Labels::goal;
    else
      return 5;
  }

  static std::string p99_text(const sample& s) {
    if (s.p99 < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s.p99);
    return text;
  }

  std::map<std::string, std::map<std::string, sample>> ticks;
};

// The main of such a benchmark, after its own checks: CPU time, and both
// sides' repetitions interleaved so that the machine's load falls on both
// alike; targets as compare_options has them. Reporter may derive from
// growth_reporter to print more.
template <typename Labels, typename Reporter = growth_reporter<Labels>>
int growth_main(int argc, char** argv, std::map<std::string, double> targets) {
  compare_options options;
  options.cpu_time = true;
  options.interleave = true;
  options.targets = std::move(targets);
  return compare_main<Reporter>(argc, argv, std::move(options));
}

}  // namespace corvane::bench
