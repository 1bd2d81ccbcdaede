#include "util/sodium_start.hpp"

#include <sodium.h>

#include "util/exception.hpp"

namespace corvane {

void ensure_sodium_started() {
  // sodium_init answers 1 when already initialised, -1 on failure.
  static const bool started = sodium_init() >= 0;
  if (!started) BOOST_THROW_EXCEPTION(error("Unable to initialize libsodium."));
}

}  // namespace corvane
