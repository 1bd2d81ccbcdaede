// A keyed hash (BLAKE2b with a 32-byte key and a 32-byte digest) and a
// number below a bound derived from it.
#pragma once

#include <array>
#include <string>

namespace corvane {

using hash_key = std::array<unsigned char, 32>;
using hash_digest = std::array<unsigned char, 32>;

// A key from libsodium's random source.
hash_key make_hash_key();
// Fills `out` with the digest of `data` under `key`, and returns it.
hash_digest& keyed_hash(hash_digest& out, const hash_key& key, const std::string& data);
// The digest's first four bytes as a little-endian number, modulo `n`.
// Throws corvane::error when `n` is 0.
unsigned int keyed_hash_mod(const hash_key& key, const std::string& data, unsigned int n);

}  // namespace corvane
