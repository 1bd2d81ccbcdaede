// Runs a test's body in a fresh run of the test program (as
// CORVANE_EXPECT_IN_FRESH_PROCESS does) whose address space may grow by only
// so many megabytes: a reader that would allocate far beyond its input
// fails the test with a bad_alloc or an abort instead of taking the
// machine's memory, and one that loops on dies after ten seconds of CPU
// time (or the limits' own). The body's peak resident growth must stay
// within the same bound; it and the time taken are printed for the record
// (no timing is checked). Under the sanitizers, whose allocator keeps freed memory
// quarantined and shadowed, the bound is four times larger.
//
// The limits may also bound the child's stack, so that runaway recursion
// ends in a stack overflow rather than in the machine's memory, and end a
// child that hangs without using CPU time (or ignores SIGTERM) with an
// alarm.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace corvane::testing {

struct child_limits {
  // Address-space growth allowed (before the sanitizers' factor).
  std::size_t megabytes = 0;
  // The stack's size limit; 0 keeps the inherited one.
  std::size_t stack_megabytes = 0;
  // SIGALRM ends the child after so many seconds of wall-clock time from
  // the body's start; 0 sets no alarm.
  unsigned alarm_seconds = 0;
  // RLIMIT_CPU past the CPU time used so far: a reader that loops on
  // instead of failing dies of SIGXCPU.
  int cpu_seconds = 10;
};

// In the child: sets the limits, runs the body, checks and prints its peak
// resident growth, and exits with the test's verdict.
[[noreturn]] void run_within_limits(const child_limits& limits, const std::function<void()>& body);

}  // namespace corvane::testing

// The body may hold commas.
#define CORVANE_EXPECT_WITHIN_LIMITS(limits, ...)                                                  \
  do {                                                                                             \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                                \
    EXPECT_EXIT(::corvane::testing::run_within_limits(limits, [&] { __VA_ARGS__; }),               \
                ::testing::ExitedWithCode(0), "");                                                 \
  } while (false)
#define CORVANE_EXPECT_WITHIN_MEMORY(megabytes, ...) \
  CORVANE_EXPECT_WITHIN_LIMITS(::corvane::testing::child_limits{megabytes}, __VA_ARGS__)
