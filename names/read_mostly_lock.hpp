// A reader-writer lock for a table that is read far more often than it
// changes, and read on several threads at once. Each thread that reads has a
// flag of its own on its own cache line: taking the lock shared is one
// atomic store to that flag and a load of the writer's flag, releasing it a
// plain store, so readers on different threads never write to a shared line
// and never wait for each other. A writer is serialised by a mutex, raises
// its flag and waits until every reader flag is down; readers that arrive
// meanwhile lower theirs and wait on that mutex.
//
// Until a second thread takes it, the lock is biased to the thread that
// made it: that thread takes it, shared or exclusive, with plain stores
// only, no atomic read-modify-write and no fence; its hold, either way,
// keeps every other thread out, so it may change the table under a shared
// hold too while in_owner_section says so. The first other thread to take
// the lock ends the bias for good: it forces a memory barrier on every
// thread of the process (Linux's membarrier), after which the first thread
// sees the bias gone, and waits for the first thread's running hold to end.
// Where the kernel offers no such barrier the lock is never biased.
//
// The bias can cover more than the table: data that its users change only
// inside owner sections (enter_owner_section) while the bias holds, with
// plain loads and stores there, and with atomic read-modify-writes once it
// has ended. Every other thread enters too before it changes such data, so
// its first change waits until the bias is gone and the owner's plain stores
// are seen.
//
// Holders must not block: writers only spin, so a reader never waits long.
// Not recursive; a reader never becomes a writer without releasing first, and
// owner sections do not nest, nor sit inside a shared hold of the lock.
// Meets the SharedMutex requirements used by std::shared_lock and
// std::unique_lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace corvane {

class read_mostly_lock {
 public:
  read_mostly_lock();
  read_mostly_lock(const read_mostly_lock&) = delete;
  read_mostly_lock& operator=(const read_mostly_lock&) = delete;

  // True when the calling thread owns the bias and the bias holds: until it
  // calls leave_owner_section it alone touches what the bias covers, with
  // plain stores. Otherwise false, the bias ended first if the caller is
  // another thread: the caller then uses atomics.
  bool enter_owner_section() noexcept {
    if (flag_index() == owner) return enter_as_owner();
    if (!shared.load(std::memory_order_acquire)) end_bias();
    return false;
  }

  void leave_owner_section() noexcept { owner_reading.store(false, std::memory_order_release); }

  // Whether the calling thread is inside an owner section, e.g. one that
  // lock_shared opened.
  bool in_owner_section() const noexcept {
    return flag_index() == owner && owner_reading.load(std::memory_order_relaxed);
  }

  void lock_shared() noexcept {
    if (enter_owner_section()) return;
    const std::size_t index = flag_index();
    std::atomic<std::uint32_t>& mine = flags[index].readers;
    for (;;) {
      // Store, then load, both sequentially consistent: either the writer
      // sees this flag up, or this reader sees the writer's.
      raise(mine, index);
      if (!writing.load(std::memory_order_seq_cst)) return;
      lower(mine, index);
      // Wait for the writer to finish, without spinning on its flag.
      std::lock_guard<std::mutex> wait(writer);
    }
  }

  void unlock_shared() noexcept {
    // Only the owner writes owner_reading, so it reads its own store here.
    if (in_owner_section()) {
      leave_owner_section();
      return;
    }
    const std::size_t index = flag_index();
    lower(flags[index].readers, index);
  }

  // While the lock is biased to the calling thread, an owner section is
  // already exclusive: every other thread waits in end_bias until it ends.
  void lock() {
    if (!enter_owner_section()) lock_unbiased();
  }

  void unlock() noexcept {
    if (in_owner_section()) {
      leave_owner_section();
      return;
    }
    writing.store(false, std::memory_order_release);
    writer.unlock();
  }

 private:
  // Threads beyond this many, and threads whose end has begun, share the
  // last flag, which then counts them.
  static constexpr std::size_t own_flags = 15;
  static constexpr std::size_t shared_flag = own_flags;
  static constexpr std::size_t unassigned = SIZE_MAX;

  struct alignas(64) padded_flag {
    std::atomic<std::uint32_t> readers{0};
  };

  // A flag of its own is written only by its thread, so a store does; the
  // shared one needs read-modify-write.
  static void raise(std::atomic<std::uint32_t>& flag, std::size_t index) noexcept {
    if (index == shared_flag)
      flag.fetch_add(1, std::memory_order_seq_cst);
    else
      flag.store(1, std::memory_order_seq_cst);
  }
  static void lower(std::atomic<std::uint32_t>& flag, std::size_t index) noexcept {
    if (index == shared_flag)
      flag.fetch_sub(1, std::memory_order_release);
    else
      flag.store(0, std::memory_order_release);
  }

  // This thread's index into `flags` (the same for every lock), given out on
  // its first use and taken back when the thread ends.
  static std::size_t flag_index() noexcept {
    if (thread_flag == unassigned) thread_flag = assign_flag();
    return thread_flag;
  }
  static std::size_t assign_flag() noexcept;
  friend struct read_mostly_lock_flag_owner;
  // Constant-initialised, so reading it needs no call.
  static inline thread_local std::size_t thread_flag = unassigned;

  bool enter_as_owner() noexcept {
    // Once ended the bias never comes back: no store needed to see that.
    if (shared.load(std::memory_order_acquire)) return false;
    owner_reading.store(true, std::memory_order_relaxed);
    // Only the compiler needs stopping here: the thread that ends the bias
    // orders this store before the load below for the processor.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (!shared.load(std::memory_order_acquire)) return true;
    owner_reading.store(false, std::memory_order_release);
    return false;
  }

  // Called by a thread other than the owner while the lock is biased.
  void end_bias() noexcept;
  // lock() once the bias has ended, or on a thread other than the owner.
  void lock_unbiased();

  std::array<padded_flag, own_flags + 1> flags;
  std::atomic<bool> writing{false};
  std::mutex writer;
  // The flag index of the thread the lock is biased to; set once. Indices
  // are unique among running threads, so at most one thread reads biased.
  std::size_t owner;
  // True once the bias has ended (or never began); never false again.
  std::atomic<bool> shared{true};
  // Set by the owner while it reads biased.
  alignas(64) std::atomic<bool> owner_reading{false};
};

}  // namespace corvane
