/*
 * Computes SHA-512 in one call for a single string, or by feeding two strings in turn to a running
 * state.
 */
#include "util/sha512.hpp"

#include <sodium.h>

namespace corvane {

namespace {

const unsigned char* bytes_of(const std::string& data) { return reinterpret_cast<const unsigned char*>(data.data()); }

}  // namespace

sha512_digest sha512(const std::string& data) {
  sha512_digest digest{};
  crypto_hash_sha512(digest.data(), bytes_of(data), data.size());
  return digest;
}

sha512_digest sha512(const std::string& first, const std::string& second) {
  sha512_digest digest{};
  crypto_hash_sha512_state state;
  // The boundary between the parts leaves no trace: "ab" with "c" gives the same digest as "a"
  // with "bc". Swapping the arguments changes it.
  crypto_hash_sha512_init(&state);
  crypto_hash_sha512_update(&state, bytes_of(first), first.size());
  crypto_hash_sha512_update(&state, bytes_of(second), second.size());
  crypto_hash_sha512_final(&state, digest.data());
  return digest;
}

}  // namespace corvane
