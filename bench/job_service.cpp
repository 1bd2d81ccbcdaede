// One million empty jobs through the job service and through Boost.Asio's
// thread pool with the same four threads; each job only counts down a latch
// so that the caller knows when all have run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <latch>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include "util/job_service.hpp"

namespace {

constexpr int job_count = 1'000'000;

void BM_job_service(benchmark::State& state) {
  corvane::job_handle handle;
  for (auto _ : state) {
    std::latch all_done(job_count);
    for (int i = 0; i < job_count; ++i) handle.submit([&all_done] { all_done.count_down(); });
    all_done.wait();
  }
  state.SetItemsProcessed(state.iterations() * job_count);
}

void BM_asio_thread_pool(benchmark::State& state) {
  boost::asio::thread_pool pool(4);
  for (auto _ : state) {
    std::latch all_done(job_count);
    for (int i = 0; i < job_count; ++i) boost::asio::post(pool, [&all_done] { all_done.count_down(); });
    all_done.wait();
  }
  state.SetItemsProcessed(state.iterations() * job_count);
}

BENCHMARK(BM_job_service)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_asio_thread_pool)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Keeps the median real time of each benchmark to print the ratio.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      if (run.run_name.function_name == "BM_job_service") ours = run.GetAdjustedRealTime();
      if (run.run_name.function_name == "BM_asio_thread_pool") peer = run.GetAdjustedRealTime();
    }
  }
  double ours = 0;
  double peer = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the two alternate, so a change in the machine's load
  // touches both alike.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.ours > 0 && reporter.peer > 0)
    std::printf("job service throughput / asio thread_pool throughput: %.2f\n", reporter.peer / reporter.ours);
  benchmark::Shutdown();
}
