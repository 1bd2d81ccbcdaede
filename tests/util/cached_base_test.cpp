/*
 * Drives purge_caches through caches that note each call in a trace. The registry is asked in
 * order of registration until half of its entries, rounded up, have released something; a cache
 * that answers false does not count toward that target. The result is true if at least one cache
 * released something.
 */
#include "util/cached_base.hpp"

#include <string>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// A cache that records its name in a shared trace when asked to purge.
class traced_cache : public cached_base {
 public:
  // Registers itself at once, so the order of declaration in a test is the order of purging. The
  // trace is held by reference and must outlive the cache.
  traced_cache(std::string name_, bool answer_, std::string& trace_)
      : name(std::move(name_)), answer(answer_), trace(trace_) {
    set_registered(true);
  }
  bool purge() override {
    trace += name;
    return answer;
  }

 private:
  std::string name;
  bool answer;
  std::string& trace;
};

TEST(PurgeCaches, NothingRegisteredPurgesNothing) { EXPECT_FALSE(purge_caches()); }

TEST(PurgeCaches, AsksHalfAndSkipsCachesThatReleaseNothing) {
  std::string trace;
  // Four caches give a target of two: A releases nothing, B and C meet it, and D is never asked.
  traced_cache a("A", false, trace), b("B", true, trace), c("C", true, trace), d("D", true, trace);
  EXPECT_TRUE(purge_caches());
  EXPECT_EQ(trace, "ABC");
}

TEST(PurgeCaches, TargetRoundsUp) {
  std::string trace;
  traced_cache a("A", true, trace), b("B", true, trace), c("C", true, trace);
  EXPECT_TRUE(purge_caches());
  EXPECT_EQ(trace, "AB");
}

TEST(PurgeCaches, AllFalseAsksEveryCacheAndAnswersFalse) {
  std::string trace;
  traced_cache a("A", false, trace), b("B", false, trace);
  EXPECT_FALSE(purge_caches());
  EXPECT_EQ(trace, "AB");
}

TEST(PurgeCaches, ReRegisteringMovesToTheEndAndUnregisteringRemoves) {
  std::string trace;
  traced_cache a("A", true, trace), b("B", true, trace), c("C", true, trace);
  // The order becomes B, C, A and then B, A, so the target is one and B alone is asked.
  a.set_registered(true);
  c.set_registered(false);
  EXPECT_TRUE(purge_caches());
  EXPECT_EQ(trace, "B");
  trace.clear();
  {
    traced_cache d("D", true, trace);
  }
  EXPECT_TRUE(purge_caches());
  EXPECT_EQ(trace, "B") << "a destroyed cache must leave the registry";
}

}  // namespace
}  // namespace corvane
