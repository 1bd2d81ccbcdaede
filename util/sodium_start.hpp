// libsodium must be initialised once before its random source and hashes
// are used.
#pragma once

namespace corvane {

// Initialises libsodium on first call; throws corvane::error when it cannot.
void ensure_sodium_started();

}  // namespace corvane
