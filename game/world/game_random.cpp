#include <boost/random/mersenne_twister.hpp>

#include "game/world/game_state.hpp"

namespace corvane::vantrel::game {

namespace {

// Seeded once with the engine's default seed, never reseeded and never
// saved: a loaded game does not replay the same numbers.
boost::random::mt11213b generator{5489u};

}  // namespace

unsigned random(unsigned n) {
  const unsigned x = static_cast<unsigned>(generator());
  return n == 0 ? x : x % n;
}

void seams::reseed_random(unsigned seed) { generator.seed(seed); }

}  // namespace corvane::vantrel::game
