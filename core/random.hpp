// The process-wide general-purpose generator for library code that needs an
// unpredictable-looking number without a generator of its own. Not for
// secrets, and for the main thread only: it has no lock.
#pragma once

namespace corvane {

// The generator's next 32-bit output when `n` is 0, otherwise that output
// modulo `n` (taken directly, so small results are slightly favoured).
unsigned int random_number(unsigned int n);

}  // namespace corvane
