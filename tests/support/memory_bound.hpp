// Runs a test's body in a fresh run of the test program (as
// CORVANE_EXPECT_IN_FRESH_PROCESS does) whose address space may grow by only
// so many megabytes: a reader that would allocate far beyond its input
// fails the test with a bad_alloc or an abort instead of taking the
// machine's memory, and one that loops on dies after ten seconds of CPU time. The body's peak resident growth must stay within the
// same bound; it and the time taken are printed for the record (no timing
// is checked). Under the sanitizers, whose allocator keeps freed memory
// quarantined and shadowed, the bound is four times larger.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace corvane::testing {

// In the child: caps the address space and the CPU time (`cpu_seconds`),
// runs the body, checks and prints its peak resident growth, and exits with
// the test's verdict.
[[noreturn]] void run_within_memory(std::size_t megabytes, const std::function<void()>& body, int cpu_seconds = 10);

}  // namespace corvane::testing

// The body may hold commas.
#define CORVANE_EXPECT_WITHIN_MEMORY(megabytes, ...)                                               \
  do {                                                                                             \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                                \
    EXPECT_EXIT(::corvane::testing::run_within_memory(megabytes, [&] { __VA_ARGS__; }),            \
                ::testing::ExitedWithCode(0), "");                                                 \
  } while (false)

// The same with a CPU time of its own, for a body whose work is bounded but
// large (every line it logs costs the log's own writes).
#define CORVANE_EXPECT_WITHIN_MEMORY_AND_CPU(megabytes, cpu_seconds, ...)                          \
  do {                                                                                             \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                                \
    EXPECT_EXIT(::corvane::testing::run_within_memory(megabytes, [&] { __VA_ARGS__; }, cpu_seconds), \
                ::testing::ExitedWithCode(0), "");                                                 \
  } while (false)
