/*
 * Checks the keyed hash against fixed digests, its reduction modulo a bound, the refusal of a zero
 * bound and that fresh keys differ.
 */
#include "util/keyed_hash.hpp"

#include <gtest/gtest.h>

#include <string>

#include "util/exception.hpp"
#include "util/hex.hpp"

namespace corvane {
namespace {

hash_key counting_key() {
  hash_key key;
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i);
  return key;
}

std::string hex(const hash_digest& digest) { return hex_encode(std::string(digest.begin(), digest.end())); }

// Keyed BLAKE2b-256 digests computed independently (Python's hashlib) for
// the key 00 01 .. 1f; `low_word` is the first four bytes read little-endian.
struct hash_case {
  std::string data;
  std::string digest;
  // The empty text's digest starts 4e 51 e7 a9, which reads as 0xa9e7514e = 2850509134.
  unsigned int low_word;
};

TEST(KeyedHash, MatchesKeyedBlake2bAndReducesItsLowWord) {
  const hash_case cases[] = {
      {"", "4e51e7a913fc80137da52880fecca175bf81e117d5c68126dc2774033517ea0d", 2850509134u},
      {"corvane", "ea65dc892207f75005aaaee829e86b24e626fdf094729edfd556df8595b4dcf0", 2312922602u},
  };
  for (const hash_case& c : cases) {
    hash_digest digest;
    // The function returns a reference to the caller's digest, not to a copy, so the addresses are
    // compared.
    EXPECT_EQ(&keyed_hash(digest, counting_key(), c.data), &digest);
    EXPECT_EQ(hex(digest), c.digest) << c.data;
    // The bounds run from 1, where every result is 0, to the largest unsigned value.
    for (unsigned int n : {1u, 10u, 65536u, 0xffffffffu})
      EXPECT_EQ(keyed_hash_mod(counting_key(), c.data, n), c.low_word % n) << c.data << " mod " << n;
  }
}

TEST(KeyedHash, ABoundOfZeroIsRefused) {
  EXPECT_THROW(keyed_hash_mod(counting_key(), "data", 0), error);
}

TEST(KeyedHash, KeysAreRandom) {
  EXPECT_NE(make_hash_key(), make_hash_key());
}

}  // namespace
}  // namespace corvane
