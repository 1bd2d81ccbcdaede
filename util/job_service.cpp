#include "util/job_service.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "util/exception.hpp"

namespace corvane {

namespace {

constexpr std::size_t worker_count = 4;

// How long a worker that finds the queue empty watches it before it sleeps:
// longer than a wake-up through the kernel costs, so that a steady stream of
// jobs is taken without one, and short enough that an idle pool is soon
// asleep and burns nothing.
constexpr auto watch_time = std::chrono::microseconds(50);

// Tells the processor that this thread is waiting in a loop.
void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Pauses between attempts at a mutex that another thread holds, twice as
// long each time, so that the waiting threads do not keep taking its cache
// line from the holder.
class backoff {
 public:
  // False once the pause is as long as it gets: the mutex is mostly held for
  // a few hundred instructions, so a thread that still finds it taken should
  // block instead.
  bool pause() {
    for (int i = 0; i < pauses; ++i) cpu_relax();
    if (pauses == max_pauses) return false;
    pauses *= 2;
    return true;
  }

 private:
  static constexpr int max_pauses = 256;
  int pauses = 1;
};

// Takes the mutex, trying for a while before blocking in the kernel, which
// costs the thread that later releases it a system call too.
void lock_spinning(std::unique_lock<std::mutex>& lock) {
  backoff contended;
  do {
    if (lock.try_lock()) return;
  } while (contended.pause());
  lock.lock();
}

struct queued_job {
  job_handle::job function;
  std::uint64_t id;
};

// Every member but `queued` is used only under the one service mutex, which
// lives apart from the service so that it outlives it.
class job_service {
 public:
  // Called with `lock` held; the workers block on it until the creator
  // releases it.
  explicit job_service(std::unique_lock<std::mutex>& lock) : mutex(*lock.mutex()) {
    try {
      for (std::size_t i = 0; i < worker_count; ++i) workers.emplace_back([this, i] { run_worker(i); });
    } catch (...) {
      // The workers already started must see `stop` and be joined, or the
      // half-built service would leave running threads behind.
      stop = true;
      lock.unlock();
      work.notify_all();
      for (std::thread& worker : workers) worker.join();
      lock.lock();
      throw;
    }
  }

  // At exit: jobs still queued are dropped; running ones finish first.
  ~job_service() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    work.notify_all();
    for (std::thread& worker : workers) worker.join();
    // Destroyed outside the lock: a job's captured state may use the service.
    std::deque<queued_job> dropped;
    std::lock_guard<std::mutex> lock(mutex);
    dropped.swap(queue);
    queue_changed();
  }

  job_service(const job_service&) = delete;
  job_service& operator=(const job_service&) = delete;

  std::uint64_t take_id() { return next_id++; }

  bool is_cancelling(std::uint64_t id) const { return !cancelling.empty() && cancelling.count(id) != 0; }
  // False when another thread is already cancelling this id.
  bool begin_cancel(std::uint64_t id) { return cancelling.insert(id).second; }
  void end_cancel(std::uint64_t id) { cancelling.erase(id); }

  void enqueue(job_handle::job&& function, std::uint64_t id) {
    queue.push_back({std::move(function), id});
    queue_changed();
  }
  // True when a sleeping worker must be woken for a newly queued job: only
  // when one sleeps that no signal is on its way to, and the queue holds more
  // jobs than the workers watching it and those already signalled will take.
  // A running worker takes the next job itself when it finishes its own.
  bool must_wake_worker() const {
    return idle > signalled && queue.size() > static_cast<std::size_t>(watching + signalled);
  }
  // Called under the lock; the caller notifies after releasing it.
  void count_signal() { ++signalled; }
  void signal_work() { work.notify_one(); }

  // Moves this id's queued jobs into `removed`, keeping the others' order.
  void remove_queued(std::uint64_t id, std::vector<queued_job>& removed) {
    const auto first = std::stable_partition(queue.begin(), queue.end(),
                                             [id](const queued_job& job) { return job.id != id; });
    std::move(first, queue.end(), std::back_inserter(removed));
    queue.erase(first, queue.end());
    queue_changed();
  }

  void wait_until_idle(std::unique_lock<std::mutex>& lock, std::uint64_t id) {
    ++waiters;
    done.wait(lock, [&] { return !is_running(id); });
    --waiters;
  }

 private:
  void run_worker(std::size_t slot) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (stop) return;
      if (queue.empty()) {
        await_work(lock);
        continue;
      }
      job_handle::job function = std::move(queue.front().function);
      const std::uint64_t id = queue.front().id;
      running[slot] = id;
      queue.pop_front();
      queue_changed();
      lock.unlock();
      run_job(function);
      // The job's captured state goes before the job counts as finished, so
      // `wait` also waits for its destruction.
      function.clear();
      lock_spinning(lock);
      running[slot] = 0;
      // Waiters are woken once the last running job of their id is done,
      // not after every job; the next job is then taken under the same lock.
      if (waiters != 0 && !is_running(id)) done.notify_all();
    }
  }

  // With the lock held and the queue empty: watches the queue for a while
  // without the lock, unless enough workers do already, then, if no job came,
  // sleeps until one is signalled. Returns with the lock held.
  void await_work(std::unique_lock<std::mutex>& lock) {
    if (watching < max_watching) {
      ++watching;
      lock.unlock();
      const bool job_seen = watch_queue(lock);
      --watching;
      if (job_seen) return;
    }
    ++idle;
    while (!stop && queue.empty()) {
      work.wait(lock);
      // Whichever signal woke this worker is spent, even when another worker
      // took the job first: counting it as still on its way would keep the
      // next job from waking anyone.
      if (signalled > 0) --signalled;
    }
    --idle;
  }

  // Takes the lock as soon as the queue looks non-empty and returns true, or
  // once the watch time is over and returns false. While jobs come, a
  // watcher that finds the mutex taken goes on watching rather than queue up
  // on it in the kernel.
  bool watch_queue(std::unique_lock<std::mutex>& lock) {
    const auto until = std::chrono::steady_clock::now() + watch_time;
    backoff contended;
    for (;;) {
      for (int i = 0; i < 32; ++i) {
        if (queued.load(std::memory_order_relaxed) != 0) {
          if (lock.try_lock()) return true;
          contended.pause();
        }
        cpu_relax();
      }
      if (std::chrono::steady_clock::now() >= until) break;
    }
    lock_spinning(lock);
    return false;
  }

  // Under the lock, after every change of `queue`.
  void queue_changed() { queued.store(queue.size(), std::memory_order_relaxed); }

  bool is_running(std::uint64_t id) const { return std::find(running.begin(), running.end(), id) != running.end(); }

  static void run_job(const job_handle::job& function) noexcept {
    try {
      function();
    } catch (...) {
      report_current_exception();
    }
  }

  std::mutex& mutex;
  std::vector<std::thread> workers;
  bool stop = false;
  // 0 is never an id.
  std::uint64_t next_id = 1;
  std::deque<queued_job> queue;
  // The size of `queue`, read without the lock by watching workers: only a
  // hint, which they confirm under the lock. On a line of its own, so that
  // their reads do not slow the members written under the lock.
  alignas(64) std::atomic<std::size_t> queued{0};
  // The id of the job each worker runs, 0 while it runs none. A fixed slot
  // per worker keeps the per-job bookkeeping free of allocation.
  alignas(64) std::array<std::uint64_t, worker_count> running{};
  // Workers watching the queue before they sleep: each checks the queue
  // under the lock before it does. At most half the processors watch, so
  // that on a small machine the watchers leave the submitting threads room.
  int watching = 0;
  const int max_watching =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 2), 1, static_cast<int>(worker_count));
  // Workers sleeping on `work`, and signals sent to them not yet taken up.
  int idle = 0;
  int signalled = 0;
  // Threads waiting on `done`, which is signalled only when there are some.
  int waiters = 0;
  // While an id is here, submits for it queue nothing.
  std::unordered_set<std::uint64_t> cancelling;
  std::condition_variable work;
  std::condition_variable done;
};

struct locked_service {
  std::unique_lock<std::mutex> lock;
  job_service& service;
};

// Locks the service mutex, creating the mutex and then the service (with its
// workers) on first use. The mutex is created first so it is destroyed last.
locked_service obtain_service() {
  static std::mutex mutex;
  std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
  lock_spinning(lock);
  static job_service service(lock);
  return {std::move(lock), service};
}

}  // namespace

job_handle::job_handle() : id_(obtain_service().service.take_id()) {}

job_handle::job_handle(job_handle&& other) : id_(other.id_) { other.id_ = obtain_service().service.take_id(); }

job_handle::~job_handle() {
  try {
    cancel();
  } catch (...) {
    // Only a failure to lock the mutex can get here; a destructor must not
    // throw.
  }
}

void job_handle::submit(job&& function) {
  if (function.empty()) BOOST_THROW_EXCEPTION(error("Cannot submit an empty job."));
  auto [lock, service] = obtain_service();
  if (service.is_cancelling(id_)) return;
  service.enqueue(std::move(function), id_);
  const bool wake = service.must_wake_worker();
  if (wake) service.count_signal();
  lock.unlock();
  if (wake) service.signal_work();
}

void job_handle::wait() {
  auto [lock, service] = obtain_service();
  service.wait_until_idle(lock, id_);
}

void job_handle::cancel() {
  // Declared before the lock so that the removed jobs are destroyed after it
  // is released: their captured state may use the service.
  std::vector<queued_job> removed;
  auto [lock, service] = obtain_service();
  if (!service.begin_cancel(id_)) {
    service.wait_until_idle(lock, id_);
    return;
  }
  service.remove_queued(id_, removed);
  service.wait_until_idle(lock, id_);
  service.end_cancel(id_);
}

}  // namespace corvane
