/*
 * Encrypts and decrypts strings with a shared key, carrying the nonce in front of each result so
 * that decrypt needs only the key besides. Both directions check the key's length first, because
 * libsodium receives it as a bare pointer and reads a fixed number of bytes. Each function that
 * calls into libsodium makes sure beforehand that it has been started.
 */
#include "util/secret_key_crypto.hpp"

#include <sodium.h>

#include "util/exception.hpp"
#include "util/sodium_start.hpp"

namespace corvane::secret_key_crypto {

namespace {

constexpr std::size_t nonce_size = crypto_secretbox_NONCEBYTES;
constexpr std::size_t overhead = nonce_size + crypto_secretbox_MACBYTES;
static_assert(nonce_size == 24 && overhead == 40, "the stored layout depends on these sizes");

unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void check_key(const std::string& key) {
  if (key.size() != crypto_secretbox_KEYBYTES)
    BOOST_THROW_EXCEPTION(data_error("Incorrect key size for secret key crypto."));
}

}  // namespace

std::string generate_key() {
  ensure_sodium_started();
  std::string key(crypto_secretbox_KEYBYTES, '\0');
  crypto_secretbox_keygen(bytes(key));
  return key;
}

std::string encrypt(const std::string& message, const std::string& key) {
  check_key(key);
  ensure_sodium_started();
  std::string result(message.size() + overhead, '\0');
  // The nonce must be in place before the next call, which reads it from the front of the result
  // and writes tag and ciphertext behind it.
  randombytes_buf(bytes(result), nonce_size);
  crypto_secretbox_easy(bytes(result) + nonce_size, bytes(message), message.size(), bytes(result), bytes(key));
  return result;
}

std::string decrypt(const std::string& encrypted, const std::string& key) {
  check_key(key);
  // Without this check the unsigned subtraction below would wrap to a huge size. Exactly 40 bytes
  // is valid and stands for an empty message.
  if (encrypted.size() < overhead)
    BOOST_THROW_EXCEPTION(data_error("Encrypted message too short for secret key crypto."));
  ensure_sodium_started();
  std::string result(encrypted.size() - overhead, '\0');
  // The length passed includes the tag but not the nonce: of 45 stored bytes, 21 go in and 5 come
  // out.
  if (crypto_secretbox_open_easy(bytes(result), bytes(encrypted) + nonce_size, encrypted.size() - nonce_size,
                                 bytes(encrypted), bytes(key)) != 0)
    BOOST_THROW_EXCEPTION(data_error("Secret key crypto authentication failure."));
  return result;
}

}  // namespace corvane::secret_key_crypto
