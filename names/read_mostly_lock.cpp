#include "names/read_mostly_lock.hpp"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <thread>

namespace corvane {

namespace {

// Which of the own flags threads hold, by index.
std::mutex flags_in_use_mutex;
std::array<bool, 15> flags_in_use{};

}  // namespace

// Gives the thread's flag back when the thread ends. Names released later in
// the thread's end (by other thread-local objects) use the shared flag.
struct read_mostly_lock_flag_owner {
  std::size_t index;
  ~read_mostly_lock_flag_owner() {
    read_mostly_lock::thread_flag = read_mostly_lock::shared_flag;
    std::lock_guard<std::mutex> lock(flags_in_use_mutex);
    flags_in_use[index] = false;
  }
};

std::size_t read_mostly_lock::assign_flag() noexcept {
  static_assert(own_flags == std::tuple_size_v<decltype(flags_in_use)>);
  std::size_t index = shared_flag;
  {
    std::lock_guard<std::mutex> lock(flags_in_use_mutex);
    for (std::size_t i = 0; i < own_flags; ++i) {
      if (!flags_in_use[i]) {
        flags_in_use[i] = true;
        index = i;
        break;
      }
    }
  }
  if (index != shared_flag) {
    // Made once per thread: thread_flag is never unassigned again.
    static thread_local read_mostly_lock_flag_owner owner{index};
  }
  return index;
}

namespace {

bool register_process_barrier() noexcept {
  return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

bool process_barrier() noexcept { return syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0; }

}  // namespace

read_mostly_lock::read_mostly_lock() : owner(flag_index()) {
  // The shared flag serves many threads: no bias for it.
  if (owner != shared_flag && register_process_barrier()) shared.store(false, std::memory_order_relaxed);
}

void read_mostly_lock::end_bias() noexcept {
  std::lock_guard<std::mutex> lock(writer);
  if (shared.load(std::memory_order_relaxed)) return;
  shared.store(true, std::memory_order_seq_cst);
  // Registered in the constructor, and the kernel does not withdraw a
  // registration: without the barrier the owner's running read could go
  // unseen, which no fallback here could make safe.
  if (!process_barrier()) std::terminate();
  while (owner_reading.load(std::memory_order_acquire)) std::this_thread::yield();
}

void read_mostly_lock::lock_unbiased() {
  writer.lock();
  writing.store(true, std::memory_order_seq_cst);
  for (padded_flag& flag : flags)
    while (flag.readers.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

}  // namespace corvane
