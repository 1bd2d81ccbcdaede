/*
 * Checks sha512 against the known digests of the empty string and "abc", and checks that its
 * two-argument form hashes both parts as one message.
 */
#include "util/sha512.hpp"

#include <gtest/gtest.h>

#include "util/hex.hpp"

namespace corvane {
namespace {

std::string hex(const sha512_digest& digest) { return hex_encode(std::string(digest.begin(), digest.end())); }

TEST(Sha512, MatchesTheStandardDigests) {
  EXPECT_EQ(hex(sha512("")),
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
            "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
  EXPECT_EQ(hex(sha512("abc")),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

TEST(Sha512, TwoPartsEqualTheJoinedString) {
  // Nothing marks where the first part ends, so different splits of one text share a digest.
  EXPECT_EQ(sha512("ab", "c"), sha512("abc"));
  EXPECT_EQ(sha512("", ""), sha512(""));
  EXPECT_NE(sha512("ab", "c"), sha512("abd"));
}

}  // namespace
}  // namespace corvane
