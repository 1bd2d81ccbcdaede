// A reader-writer lock for a table that is read far more often than it
// changes: taking it shared is one atomic add and releasing it one atomic
// subtract, inline, where std::shared_mutex costs two library calls with
// compare-and-swap loops. Writers are serialised by a mutex and wait for
// the readers already inside; readers that arrive meanwhile step back and
// wait on that mutex. Holders must not block: both sides only spin, so a
// reader never waits long. Not recursive; a reader never becomes a writer
// without releasing first. Meets the SharedMutex requirements used by
// std::shared_lock and std::unique_lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace corvane {

class read_mostly_lock {
 public:
  void lock_shared() noexcept {
    while ((state.fetch_add(1, std::memory_order_acquire) & writer_bit) != 0) {
      state.fetch_sub(1, std::memory_order_relaxed);
      // Wait for the writer to finish, without spinning on the state.
      std::lock_guard<std::mutex> wait(writer);
    }
  }

  void unlock_shared() noexcept { state.fetch_sub(1, std::memory_order_release); }

  void lock() {
    writer.lock();
    state.fetch_or(writer_bit, std::memory_order_acquire);
    while ((state.load(std::memory_order_acquire) & ~writer_bit) != 0) std::this_thread::yield();
  }

  void unlock() noexcept {
    state.fetch_and(~writer_bit, std::memory_order_release);
    writer.unlock();
  }

 private:
  static constexpr std::uint32_t writer_bit = std::uint32_t{1} << 31;
  // The writer bit, and below it the number of readers inside or stepping
  // in; only the holder of `writer` sets and clears the bit.
  std::atomic<std::uint32_t> state{0};
  std::mutex writer;
};

}  // namespace corvane
