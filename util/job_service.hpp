// A process-wide pool of four worker threads running queued jobs in
// submission order. Jobs are grouped by the handle that submitted them, so a
// handle can drop all of its jobs that have not started yet.
#pragma once

#include <cstdint>

#include <boost/function.hpp>

namespace corvane {

class job_handle {
 public:
  using job = boost::function<void()>;

  // Takes the next id; starts the pool on first use.
  job_handle();
  // Takes over the other handle's id and jobs; the other handle gets a fresh
  // id, so destroying it leaves the moved jobs alone.
  job_handle(job_handle&& other);
  job_handle(const job_handle&) = delete;
  job_handle& operator=(const job_handle&) = delete;
  job_handle& operator=(job_handle&&) = delete;
  // Cancels; never throws.
  ~job_handle();

  std::uint64_t id() const { return id_; }

  // Queues the job, moving it out of `function`. While this handle is being
  // cancelled nothing is queued and `function` is left as it was. An empty
  // function is refused with corvane::error.
  void submit(job&& function);
  // Returns once no job of this handle is running; queued jobs are not
  // waited for.
  void wait();
  // Drops this handle's queued jobs and waits for its running ones.
  void cancel();

 private:
  std::uint64_t id_;
};

}  // namespace corvane
