// Authenticated secret-key encryption of byte strings (libsodium's secret
// box: XSalsa20 with a Poly1305 tag). An encrypted message is laid out as
//   bytes 0..23  the nonce, random for each encryption
//   bytes 24..39 the authentication tag
//   bytes 40..   the ciphertext, as long as the plain text
// Keys are 32 bytes and are never stored here.
#pragma once

#include <string>

namespace corvane::secret_key_crypto {

// A fresh random key.
std::string generate_key();
// Throws corvane::data_error when the key is not 32 bytes.
std::string encrypt(const std::string& message, const std::string& key);
// Throws corvane::data_error for a wrong key size, a message shorter than 40
// bytes, or one that does not verify under the key.
std::string decrypt(const std::string& encrypted, const std::string& key);

}  // namespace corvane::secret_key_crypto
