// One million empty jobs through the job service and through Boost.Asio's
// thread pool with the same four threads; each job only counts down a latch
// so that the caller knows when all have run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <latch>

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

BENCHMARK(BM_job_service)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_asio_thread_pool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Collects the real time per iteration of each run to print the ratio.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.benchmark_name().rfind("BM_job_service", 0) == 0) ours = run.GetAdjustedRealTime();
      if (run.benchmark_name().rfind("BM_asio_thread_pool", 0) == 0) peer = run.GetAdjustedRealTime();
    }
  }
  double ours = 0;
  double peer = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.ours > 0 && reporter.peer > 0)
    std::printf("job service throughput / asio thread_pool throughput: %.2f\n", reporter.peer / reporter.ours);
  benchmark::Shutdown();
}
