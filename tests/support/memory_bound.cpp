#include "support/memory_bound.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/leak_check_pause.hpp"

namespace corvane::testing {

namespace {

#ifdef CORVANE_HAS_LSAN
constexpr std::size_t sanitizer_allowance = 4;
#else
constexpr std::size_t sanitizer_allowance = 1;
#endif

constexpr std::size_t megabyte = 1024 * 1024;
constexpr int cpu_seconds = 10;

// Field `field` (0: address space, 1: resident) of /proc/self/statm, in bytes.
std::size_t statm_bytes(int field) {
  std::ifstream in("/proc/self/statm");
  std::size_t pages[2] = {0, 0};
  in >> pages[0] >> pages[1];
  return pages[field] * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The peak of this program's own memory, from /proc/self/status: the
// rusage figure keeps the peak of the test program the child was forked
// from, which a long run of tests raises past any child's bound.
std::size_t peak_resident_bytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;  // in kilobytes
  return 0;
}

}  // namespace

void run_within_limits(const child_limits& limits, const std::function<void()>& body) {
  const std::size_t bound = limits.megabytes * megabyte * sanitizer_allowance;
  const std::size_t resident_at_start = statm_bytes(1);
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = statm_bytes(0) + bound;
  if (setrlimit(RLIMIT_AS, &limit) != 0) ADD_FAILURE() << "the address space cannot be limited";
  // A reader that loops on instead of failing dies of SIGXCPU.
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const rlimit cpu_limit{static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1 + cpu_seconds),
                         RLIM_INFINITY};
  if (setrlimit(RLIMIT_CPU, &cpu_limit) != 0) ADD_FAILURE() << "the CPU time cannot be limited";
  if (limits.stack_megabytes != 0) {
    // The main thread's stack grows on demand up to the limit in force then.
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    stack.rlim_cur = static_cast<rlim_t>(limits.stack_megabytes * megabyte);
    if (setrlimit(RLIMIT_STACK, &stack) != 0) ADD_FAILURE() << "the stack cannot be limited";
  }
  if (limits.alarm_seconds != 0) alarm(limits.alarm_seconds);
  const auto start = std::chrono::steady_clock::now();
  body();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const std::size_t peak = peak_resident_bytes();
  const std::size_t growth = peak > resident_at_start ? peak - resident_at_start : 0;
  std::printf("[ bound    ] peak resident growth %.1f MB of %zu MB, %lld ms\n",
              static_cast<double>(growth) / megabyte, bound / megabyte,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
  std::fflush(stdout);
  EXPECT_LE(growth, bound) << "peak resident growth in bytes";
  std::fflush(stderr);
  // Without the static destructors: what they check belongs to whole runs.
  std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace corvane::testing
