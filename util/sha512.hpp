// SHA-512 digests of byte strings (libsodium).
#pragma once

#include <array>
#include <string>

namespace corvane {

using sha512_digest = std::array<unsigned char, 64>;

sha512_digest sha512(const std::string& data);
// The digest of `first` followed by `second`, without joining them.
sha512_digest sha512(const std::string& first, const std::string& second);

}  // namespace corvane
