#include "core/random.hpp"

#include <cstdint>
#include <ctime>

#include <boost/random/mersenne_twister.hpp>

namespace corvane {

namespace {

// Seeded once before main from the clock's seconds, so two processes started
// in the same second draw the same sequence.
boost::random::mt11213b generator(static_cast<std::uint32_t>(std::time(nullptr)));

}  // namespace

unsigned int random_number(unsigned int n) {
  const std::uint32_t x = generator();
  return n == 0 ? x : x % n;
}

}  // namespace corvane
