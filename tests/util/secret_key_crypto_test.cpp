/*
 * Checks secret-key encryption by round trips, by the sizes it accepts and by tampering. An
 * encrypted message is 40 bytes longer than its text and starts with a 24-byte nonce. Failures are
 * told apart by the description of the data_error, which also shows the order of the checks: key
 * size, then message length, then authentication.
 */
#include "util/secret_key_crypto.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "util/exception.hpp"

namespace corvane {
namespace {

namespace skc = secret_key_crypto;

// The description of the data_error that `action` throws, or a note saying
// that it threw none.
std::string data_error_text(const std::function<void()>& action) {
  // Only data_error is turned into text; an exception of another type passes through and fails the
  // test.
  try {
    action();
  } catch (const data_error& e) {
    return error_description(e);
  }
  return "(no data_error)";
}

TEST(SecretKeyCrypto, RoundTripsAndAddsFortyBytes) {
  const std::string key = skc::generate_key();
  std::string binary(1000, '\0');
  // As 7 is odd, i * 7 runs through all 256 byte values, NUL included, within the first 256 bytes.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  for (const std::string& message : {std::string(), std::string("x"), binary}) {
    const std::string encrypted = skc::encrypt(message, key);
    EXPECT_EQ(encrypted.size(), message.size() + 40);
    EXPECT_EQ(skc::decrypt(encrypted, key), message);
  }
}

TEST(SecretKeyCrypto, EachEncryptionHasAFreshNonceAndEachKeyIsNew) {
  const std::string key = skc::generate_key();
  EXPECT_EQ(key.size(), 32u);
  EXPECT_NE(skc::generate_key(), key);
  const std::string first = skc::encrypt("same text", key);
  const std::string second = skc::encrypt("same text", key);
  // A nonce must not repeat under one key, so equal texts have to differ here as well as in the
  // whole result.
  EXPECT_NE(first.substr(0, 24), second.substr(0, 24));
  EXPECT_NE(first, second);
}

TEST(SecretKeyCrypto, RefusesKeysOfTheWrongSizeBeforeLookingAtTheMessage) {
  // 31 and 33 lie on either side of the one accepted size, 32.
  for (std::size_t size : {0u, 31u, 33u}) {
    const std::string key(size, 'k');
    EXPECT_EQ(data_error_text([&] { skc::encrypt("text", key); }), "Incorrect key size for secret key crypto.");
    // Too short as well: the key is checked first.
    EXPECT_EQ(data_error_text([&] { skc::decrypt("", key); }), "Incorrect key size for secret key crypto.");
  }
}

TEST(SecretKeyCrypto, RefusesShortMessages) {
  const std::string key = skc::generate_key();
  // 40 bytes is the length of an encrypted empty text. 39 therefore fails on length, while 40 zero
  // bytes get past that check and fail authentication.
  EXPECT_EQ(data_error_text([&] { skc::decrypt(std::string(39, '\0'), key); }),
            "Encrypted message too short for secret key crypto.");
  EXPECT_EQ(data_error_text([&] { skc::decrypt(std::string(40, '\0'), key); }),
            "Secret key crypto authentication failure.");
}

TEST(SecretKeyCrypto, AnyChangedBitOrAnotherKeyFailsAuthentication) {
  const std::string key = skc::generate_key();
  const std::string encrypted = skc::encrypt("attack at dawn", key);
  EXPECT_EQ(data_error_text([&] { skc::decrypt(encrypted, skc::generate_key()); }),
            "Secret key crypto authentication failure.");
  // Every bit: nonce, tag and ciphertext alike.
  for (std::size_t bit = 0; bit < encrypted.size() * 8; ++bit) {
    // Starting from a fresh copy keeps exactly one bit wrong each time. The 14-character text
    // gives 54 bytes, hence 432 rounds; bit 13, for example, is bit 5 of byte 1.
    std::string changed = encrypted;
    changed[bit / 8] = static_cast<char>(changed[bit / 8] ^ (1 << (bit % 8)));
    ASSERT_EQ(data_error_text([&] { skc::decrypt(changed, key); }), "Secret key crypto authentication failure.")
        << "bit " << bit;
  }
}

}  // namespace
}  // namespace corvane
