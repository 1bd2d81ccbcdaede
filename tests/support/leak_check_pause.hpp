// Pauses LeakSanitizer's leak report for what is allocated while alive, in
// builds with AddressSanitizer; nothing elsewhere. For reads of damaged
// input that may legitimately build reference cycles, which counting never
// frees; every other sanitizer check stays on.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_HAS_LSAN 1
#endif
#endif

#ifdef CORVANE_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace corvane::testing {

#ifdef CORVANE_HAS_LSAN
using leak_check_pause = __lsan::ScopedDisabler;
#else
// User-provided, so a guard that does nothing here still counts as used.
struct leak_check_pause {
  leak_check_pause() {}
  leak_check_pause(const leak_check_pause&) = delete;
  leak_check_pause& operator=(const leak_check_pause&) = delete;
  ~leak_check_pause() {}
};
#endif

}  // namespace corvane::testing
