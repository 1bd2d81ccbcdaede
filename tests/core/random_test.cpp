#include "core/random.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <optional>

#include <boost/random/mersenne_twister.hpp>

#include "support/fresh_process.hpp"

namespace corvane {
namespace {

// The process seeded its generator from the clock at start-up. Finds the
// Boost engine with a seed from the last hour that has produced the outputs
// just drawn, after at most a thousand drawn before them; returns it
// positioned after them. Other tests draw many more: the caller runs in a
// fresh process.
std::optional<boost::random::mt11213b> engine_matching_random_number() {
  const std::uint32_t drawn[3] = {random_number(0), random_number(0), random_number(0)};
  const auto now = static_cast<std::uint32_t>(std::time(nullptr));
  for (std::uint32_t seed = now; seed + 3600 > now; --seed) {
    boost::random::mt11213b engine(seed);
    for (int skipped = 0; skipped < 1000; ++skipped) {
      if (engine() != drawn[0]) continue;
      boost::random::mt11213b rest = engine;
      if (rest() == drawn[1] && rest() == drawn[2]) return rest;
    }
  }
  return std::nullopt;
}

TEST(RandomNumber, FollowsBoostsEngineSeededFromTheClockAndReducesByTheBound) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    std::optional<boost::random::mt11213b> engine = engine_matching_random_number();
    ASSERT_TRUE(engine) << "no clock seed of the last hour gives these outputs";
    // Bound 0 passes the full output through; bound 1 still draws one.
    for (unsigned int bound : {0u, 1u, 7u, 256u, 0xffffffffu, 0u}) {
      const std::uint32_t x = (*engine)();
      EXPECT_EQ(random_number(bound), bound == 0 ? x : x % bound) << "bound " << bound;
    }
  });
}

TEST(RandomNumber, ABoundOfOneAlwaysGivesZero) {
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(random_number(1), 0u);
}

}  // namespace
}  // namespace corvane
