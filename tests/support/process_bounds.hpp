// Bounds for a process that reads hostile input: from the moment they are
// set, its address space may grow by a given number of bytes (past that an
// allocation fails instead of stalling the machine) and its CPU time is
// limited (past that the process dies of SIGXCPU instead of looping on).
// Meant for the child of CORVANE_EXPECT_BOUNDED_IN_FRESH_PROCESS.
#pragma once

#include <cstddef>

#include "support/fresh_process.hpp"

namespace corvane::testing {

class process_bounds {
 public:
  static constexpr std::size_t default_memory = std::size_t{256} << 20;
  static constexpr int default_cpu_seconds = 10;

  // Also restarts the count of the peak resident size.
  explicit process_bounds(std::size_t memory = default_memory, int cpu_seconds = default_cpu_seconds);

  // Fails the test when the resident size grew by more than the memory
  // bound since the bounds were set.
  void expect_kept() const;

 private:
  std::size_t memory;
  std::size_t resident_at_start;
};

}  // namespace corvane::testing

// The body run in a fresh process (fresh_process.hpp) under the default
// bounds, which it must keep.
#define CORVANE_EXPECT_BOUNDED_IN_FRESH_PROCESS(body)            \
  CORVANE_EXPECT_IN_FRESH_PROCESS({                              \
    const ::corvane::testing::process_bounds process_bounds_set; \
    body;                                                        \
    process_bounds_set.expect_kept();                            \
  })
