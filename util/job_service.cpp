#include "util/job_service.hpp"

#include <algorithm>
#include <array>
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

struct queued_job {
  job_handle::job function;
  std::uint64_t id;
};

// Every member is used only under the one service mutex, which lives apart
// from the service so that it outlives it.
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
  }

  job_service(const job_service&) = delete;
  job_service& operator=(const job_service&) = delete;

  std::uint64_t take_id() { return next_id++; }

  bool is_cancelling(std::uint64_t id) const { return cancelling.count(id) != 0; }
  // False when another thread is already cancelling this id.
  bool begin_cancel(std::uint64_t id) { return cancelling.insert(id).second; }
  void end_cancel(std::uint64_t id) { cancelling.erase(id); }

  void enqueue(job_handle::job&& function, std::uint64_t id) { queue.push_back({std::move(function), id}); }
  // True when a sleeping worker must be woken for a newly queued job: not
  // when every sleeping worker has already been signalled, nor when none
  // sleeps (a running worker takes the job when it finishes its own).
  bool has_idle_worker() const { return idle > signalled; }
  // Called under the lock; the caller notifies after releasing it.
  void count_signal() { ++signalled; }
  void signal_work() { work.notify_one(); }

  // Moves this id's queued jobs into `removed`, keeping the others' order.
  void remove_queued(std::uint64_t id, std::vector<queued_job>& removed) {
    const auto first = std::stable_partition(queue.begin(), queue.end(),
                                             [id](const queued_job& job) { return job.id != id; });
    std::move(first, queue.end(), std::back_inserter(removed));
    queue.erase(first, queue.end());
  }

  void wait_until_idle(std::unique_lock<std::mutex>& lock, std::uint64_t id) {
    ++waiters;
    done.wait(lock, [&] { return std::find(running.begin(), running.end(), id) == running.end(); });
    --waiters;
  }

 private:
  void run_worker(std::size_t slot) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      ++idle;
      work.wait(lock, [this] { return stop || !queue.empty(); });
      --idle;
      // Whichever signal woke this worker is spent.
      if (signalled > 0) --signalled;
      if (stop) return;
      job_handle::job function = std::move(queue.front().function);
      running[slot] = queue.front().id;
      queue.pop_front();
      lock.unlock();
      run_job(function);
      // The job's captured state goes before the job counts as finished, so
      // `wait` also waits for its destruction.
      function.clear();
      lock.lock();
      running[slot] = 0;
      if (waiters != 0) done.notify_all();
    }
  }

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
  // The id of the job each worker runs, 0 while it runs none. A fixed slot
  // per worker keeps the per-job bookkeeping free of allocation.
  std::array<std::uint64_t, worker_count> running{};
  // Workers waiting on `work`, and signals sent to them not yet taken up;
  // signalled <= idle.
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
  std::unique_lock<std::mutex> lock(mutex);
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
  const bool wake = service.has_idle_worker();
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
