// A hundred thousand empty jobs through the job service and through
// Boost.Asio's thread pool with the same four threads; each job only counts
// down a latch so that the caller knows when all have run. Thirty
// repetitions of each, interleaved, compared by their medians: single runs of
// this benchmark swing with the machine's load, and many short repetitions
// give a steadier median than a few long ones. Before timing, both must run
// every job exactly once. Both the clock and the CPU time of the whole
// process count: a pool whose idle workers spin before they sleep may win by
// the clock with cores it keeps busy.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <latch>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include "support/compare_main.hpp"
#include "util/job_service.hpp"

namespace {

constexpr int job_count = 100'000;
constexpr int repetitions = 30;
// The job service runs four workers; the peer gets as many.
constexpr int workers = 4;

void BM_ours_empty_jobs(benchmark::State& state) {
  corvane::job_handle handle;
  for (auto _ : state) {
    std::latch all_done(job_count);
    for (int i = 0; i < job_count; ++i) handle.submit([&all_done] { all_done.count_down(); });
    all_done.wait();
  }
  state.SetItemsProcessed(state.iterations() * job_count);
}

void BM_peer_empty_jobs__asio_thread_pool(benchmark::State& state) {
  boost::asio::thread_pool pool(workers);
  for (auto _ : state) {
    std::latch all_done(job_count);
    for (int i = 0; i < job_count; ++i) boost::asio::post(pool, [&all_done] { all_done.count_down(); });
    all_done.wait();
  }
  state.SetItemsProcessed(state.iterations() * job_count);
}

// Each job adds its number and counts down: the sum shows that every job ran
// exactly once on both sides.
template <typename Submit>
long long sum_of_jobs(Submit submit) {
  std::atomic<long long> sum{0};
  std::latch all_done(job_count);
  for (int i = 0; i < job_count; ++i)
    submit([&sum, &all_done, i] {
      sum.fetch_add(i, std::memory_order_relaxed);
      all_done.count_down();
    });
  all_done.wait();
  return sum.load();
}

bool both_run_every_job() {
  constexpr long long expected = static_cast<long long>(job_count) * (job_count - 1) / 2;
  corvane::job_handle handle;
  const long long ours = sum_of_jobs([&handle](auto job) { handle.submit(job); });
  boost::asio::thread_pool pool(workers);
  const long long peer = sum_of_jobs([&pool](auto job) { boost::asio::post(pool, job); });
  pool.join();
  if (ours == expected && peer == expected) return true;
  std::fprintf(stderr, "Jobs: sums differ (ours %lld, asio %lld, expected %lld)\n", ours, peer, expected);
  return false;
}

BENCHMARK(BM_ours_empty_jobs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(repetitions);
BENCHMARK(BM_peer_empty_jobs__asio_thread_pool)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(repetitions);

}  // namespace

int main(int argc, char** argv) {
  if (!both_run_every_job()) return 1;
  // Jobs run on worker threads: wall time, then the process's CPU time,
  // medians of the repetitions.
  return corvane::bench::compare_main(argc, argv, {.both_times = true, .interleave = true});
}
