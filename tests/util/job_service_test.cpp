#include "util/job_service.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <ostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "util/exception.hpp"
#include "support/log_capture.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// Long enough never to expire on a healthy pool; a broken one fails the test
// instead of hanging it.
constexpr auto time_limit = 10s;

// Counts events from any thread; waiters give up after a time-out.
class event_count {
 public:
  void add() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++count;
    }
    changed.notify_all();
  }
  bool wait_for(int n, std::chrono::milliseconds limit = time_limit) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, limit, [&] { return count >= n; });
  }
  int value() {
    std::lock_guard<std::mutex> lock(mutex);
    return count;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};

// Keeps `n` workers busy until released, so that later jobs stay queued.
class held_workers {
 public:
  explicit held_workers(int n) : n(n) {
    for (int i = 0; i < n; ++i)
      handle.submit([this, i] {
        started.add();
        gate.wait_for(i + 1);
      });
    EXPECT_TRUE(started.wait_for(n));
  }
  ~held_workers() {
    release_all();
    handle.wait();
  }
  void release_one() { gate.add(); }
  void release_all() {
    while (gate.value() < n) gate.add();
  }

 private:
  const int n;
  job_handle handle;
  event_count started;
  event_count gate;
};

TEST(JobService, HandsOutIdsFromOneAndAMovedFromHandleGetsAFreshOne) {
  // A re-executed child process, so these are the first handles of the
  // process whatever the other tests did.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        job_handle first;
        job_handle second;
        job_handle moved(std::move(second));
        _exit(first.id() == 1 && moved.id() == 2 && second.id() == 3 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(JobService, CancelBeforeAnyWorkerIsFreeRunsNothingAndLaterJobsRun) {
  job_handle handle;
  event_count cancelled_ran;
  event_count later_ran;
  {
    held_workers hold(4);
    for (int i = 0; i < 3; ++i) handle.submit([&] { cancelled_ran.add(); });
    handle.cancel();
  }
  handle.submit([&] { later_ran.add(); });
  ASSERT_TRUE(later_ran.wait_for(1));
  handle.wait();
  EXPECT_EQ(cancelled_ran.value(), 0);
}

TEST(JobService, DestroyingAHandleDropsItsJobsAndKeepsTheOthersInOrder) {
  job_handle kept;
  std::mutex order_mutex;
  std::vector<int> order;
  event_count kept_done;
  event_count dropped_ran;
  auto kept_job = [&](int n) {
    return [&, n] {
      {
        std::lock_guard<std::mutex> lock(order_mutex);
        order.push_back(n);
      }
      kept_done.add();
    };
  };
  {
    held_workers hold(4);
    {
      job_handle dropped;
      kept.submit(kept_job(1));
      dropped.submit([&] { dropped_ran.add(); });
      kept.submit(kept_job(2));
      dropped.submit([&] { dropped_ran.add(); });
      kept.submit(kept_job(3));
    }
    // One free worker runs what is left one job after the other.
    hold.release_one();
    ASSERT_TRUE(kept_done.wait_for(3));
  }
  kept.wait();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dropped_ran.value(), 0);
}

TEST(JobService, SubmitWhileTheHandleIsBeingCancelledQueuesNothing) {
  job_handle handle;
  event_count running;
  event_count release;
  event_count dropped_ran;
  event_count later_ran;
  held_workers hold(3);
  handle.submit([&] {
    running.add();
    release.wait_for(1);
  });
  ASSERT_TRUE(running.wait_for(1));
  std::thread canceller([&] { handle.cancel(); });

  // Before the cancel begins a submit is queued and then removed by it; once
  // it has begun the function is refused and left with the caller.
  bool refused = false;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  while (!refused && std::chrono::steady_clock::now() < deadline) {
    job_handle::job job = [&] { dropped_ran.add(); };
    handle.submit(std::move(job));
    refused = !job.empty();
    std::this_thread::yield();
  }
  release.add();
  canceller.join();
  EXPECT_TRUE(refused);

  handle.submit([&] { later_ran.add(); });
  ASSERT_TRUE(later_ran.wait_for(1));
  handle.wait();
  EXPECT_EQ(dropped_ran.value(), 0);
}

struct waiting_operation {
  const char* name;
  void (job_handle::*operation)();
  friend void PrintTo(const waiting_operation& op, std::ostream* out) { *out << op.name; }
};

class JobServiceWaiting : public ::testing::TestWithParam<waiting_operation> {};

TEST_P(JobServiceWaiting, ReturnsOnlyAfterTheRunningJobFinished) {
  job_handle handle;
  event_count started;
  event_count caller_returned;
  std::atomic<bool> finished{false};
  handle.submit([&] {
    started.add();
    // Times out when the caller really waits; a caller that returns at once
    // is seen before the job finishes.
    caller_returned.wait_for(1, 50ms);
    finished = true;
  });
  ASSERT_TRUE(started.wait_for(1));
  (handle.*GetParam().operation)();
  const bool seen_finished = finished;
  caller_returned.add();
  handle.wait();
  EXPECT_TRUE(seen_finished);
}

INSTANTIATE_TEST_SUITE_P(Operations, JobServiceWaiting,
                         ::testing::Values(waiting_operation{"wait", &job_handle::wait},
                                           waiting_operation{"cancel", &job_handle::cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JobService, WaitReturnsOnlyAfterEveryRunningJobOfTheHandleFinished) {
  job_handle handle;
  event_count started;
  event_count caller_returned;
  std::atomic<int> finished{0};
  // One job on each worker, ending one after the other: a wait that returned
  // when the first of them ended would see the others still running.
  for (int i = 0; i < 4; ++i)
    handle.submit([&, i] {
      started.add();
      caller_returned.wait_for(1, (i + 1) * 20ms);
      ++finished;
    });
  ASSERT_TRUE(started.wait_for(4));
  handle.wait();
  const int seen_finished = finished;
  caller_returned.add();
  handle.wait();
  EXPECT_EQ(seen_finished, 4);
}

TEST(JobService, JobsSubmittedWhileWorkersGoToSleepAllRun) {
  // One job at a time, each after a pause of a different length, so that
  // submissions meet workers that still watch the queue, that are on their
  // way to sleep and that sleep: a lost wake-up leaves a job unrun.
  job_handle handle;
  event_count ran;
  constexpr int jobs = 1000;
  for (int i = 0; i < jobs; ++i) {
    handle.submit([&] { ran.add(); });
    ASSERT_TRUE(ran.wait_for(i + 1));
    std::this_thread::sleep_for(std::chrono::microseconds(i % 50 * 4));
  }
  handle.wait();
  EXPECT_EQ(ran.value(), jobs);
}

TEST(JobService, BurstsFromSeveralThreadsRunEveryJobOnce) {
  // Bursts of different sizes from three threads at once: workers are woken
  // while others watch the queue or take the jobs a signal was sent for.
  constexpr int threads = 3;
  constexpr int bursts = 200;
  std::atomic<int> runs{0};
  std::vector<std::thread> submitters;
  int expected = 0;
  for (int t = 0; t < threads; ++t)
    for (int b = 0; b < bursts; ++b) expected += 1 + (b + t) % 6;
  for (int t = 0; t < threads; ++t)
    submitters.emplace_back([&, t] {
      job_handle handle;
      for (int b = 0; b < bursts; ++b) {
        event_count burst_ran;
        const int size = 1 + (b + t) % 6;
        for (int j = 0; j < size; ++j)
          handle.submit([&] {
            ++runs;
            burst_ran.add();
          });
        const bool all_ran = burst_ran.wait_for(size);
        // Also lets the burst's last job finish with `burst_ran`.
        handle.cancel();
        if (!all_ran) {
          ADD_FAILURE() << "a burst of " << size << " jobs did not run";
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(b % 7 * 20));
      }
    });
  for (std::thread& submitter : submitters) submitter.join();
  EXPECT_EQ(runs.load(), expected);
}

TEST(JobService, AThrowingJobIsReportedAndEveryWorkerGoesOn) {
  testing::log_capture errors;
  job_handle handle;
  event_count after_ran;
  // More failures than workers: each worker must survive its own.
  for (int i = 0; i < 8; ++i) handle.submit([] { BOOST_THROW_EXCEPTION(error("job failed on purpose")); });
  handle.submit([&] { after_ran.add(); });
  ASSERT_TRUE(after_ran.wait_for(1));
  handle.wait();
  EXPECT_EQ(errors.count("job failed on purpose"), 8u);
}

TEST(JobService, RefusesAnEmptyFunction) {
  job_handle handle;
  EXPECT_THROW(handle.submit(job_handle::job()), error);
}

TEST(JobService, JobsMayUseTheServiceThemselves) {
  // Declared first, destroyed last: the inner job may still be signalling
  // it when the wait below returns.
  event_count inner_ran;
  job_handle outer;
  job_handle inner;
  outer.submit([&] {
    inner.submit([&] { inner_ran.add(); });
    inner.wait();
  });
  ASSERT_TRUE(inner_ran.wait_for(1));
  outer.wait();
  inner.wait();
}

TEST(JobService, CancelledJobsAreDestroyedOutsideTheServiceLock) {
  job_handle handle;
  {
    held_workers hold(4);
    // The removed job owns the last reference to another handle, whose
    // destructor cancels through the service.
    auto captured = std::make_shared<job_handle>();
    handle.submit([captured] {});
    captured.reset();
    handle.cancel();
  }
  SUCCEED();
}

}  // namespace
}  // namespace corvane
