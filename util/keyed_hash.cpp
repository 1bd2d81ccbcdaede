/*
 * Turns text into repeatable numbers with libsodium: the same key and data give the same digest,
 * which keyed_hash_mod then reduces below a bound. Key making and hashing each start libsodium
 * first.
 */
#include "util/keyed_hash.hpp"

#include <sodium.h>

#include <cstdint>

#include "util/exception.hpp"
#include "util/sodium_start.hpp"

namespace corvane {

hash_key make_hash_key() {
  ensure_sodium_started();
  hash_key key;
  randombytes_buf(key.data(), key.size());
  return key;
}

hash_digest& keyed_hash(hash_digest& out, const hash_key& key, const std::string& data) {
  ensure_sodium_started();
  crypto_generichash_state state;
  crypto_generichash_init(&state, key.data(), key.size(), out.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  crypto_generichash_final(&state, out.data(), out.size());
  return out;
}

unsigned int keyed_hash_mod(const hash_key& key, const std::string& data, unsigned int n) {
  if (n == 0) BOOST_THROW_EXCEPTION(error("Keyed hash bound must not be 0."));
  hash_digest digest;
  keyed_hash(digest, key, data);
  // Each byte is widened before its shift, so one of 128 or more cannot overflow a signed int.
  // Bytes 1, 2, 0, 0 give 513, and n = 10 returns 3.
  const std::uint32_t value = std::uint32_t{digest[0]} | std::uint32_t{digest[1]} << 8 |
                              std::uint32_t{digest[2]} << 16 | std::uint32_t{digest[3]} << 24;
  return value % n;
}

}  // namespace corvane
