// One million empty jobs through the job service and through Boost.Asio's
// thread pool with the same four threads; each job only counts down a latch
// so that the caller knows when all have run. Fifteen repetitions of each,
// interleaved, compared by their medians: single runs of this benchmark
// swing with the machine's load.
#include <benchmark/benchmark.h>

#include <latch>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include "support/compare_main.hpp"
#include "util/job_service.hpp"

namespace {

constexpr int job_count = 1'000'000;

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
  boost::asio::thread_pool pool(4);
  for (auto _ : state) {
    std::latch all_done(job_count);
    for (int i = 0; i < job_count; ++i) boost::asio::post(pool, [&all_done] { all_done.count_down(); });
    all_done.wait();
  }
  state.SetItemsProcessed(state.iterations() * job_count);
}

BENCHMARK(BM_ours_empty_jobs)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(15);
BENCHMARK(BM_peer_empty_jobs__asio_thread_pool)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(15);

}  // namespace

int main(int argc, char** argv) {
  // Jobs run on worker threads: wall time, medians of the repetitions.
  return corvane::bench::compare_main(argc, argv, {.interleave = true});
}
