#include "support/process_bounds.hpp"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace corvane::testing {

namespace {

// A "Name:   N kB" line of /proc/self/status, in bytes; 0 without it.
std::size_t status_bytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string key;
  std::size_t kilobytes = 0;
  while (status >> key) {
    if (key == name + ":" && status >> kilobytes) return kilobytes * 1024;
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

void set_limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  ASSERT_EQ(setrlimit(resource, &limit), 0) << "setrlimit " << resource;
}

}  // namespace

process_bounds::process_bounds(std::size_t memory, int cpu_seconds) : memory(memory) {
  // "5" restarts the peak resident size (VmHWM) at the present one.
  std::ofstream("/proc/self/clear_refs") << "5";
  resident_at_start = status_bytes("VmRSS");
  // Under the address sanitizer the shadow and the allocator's space are
  // reserved already, so the limit bounds what is mapped beyond them.
  set_limit(RLIMIT_AS, static_cast<rlim_t>(status_bytes("VmSize") + memory));
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  set_limit(RLIMIT_CPU, static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1 + cpu_seconds));
}

void process_bounds::expect_kept() const {
  const std::size_t peak = status_bytes("VmHWM");
  EXPECT_LE(peak, resident_at_start + memory) << "peak resident " << peak << " bytes, " << resident_at_start
                                              << " at the start";
}

}  // namespace corvane::testing
