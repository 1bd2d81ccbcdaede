// Base64 with the standard alphabet out and both alphabets in.
#pragma once

#include <string>

namespace corvane {

// Padded base64 in lines of at most 64 characters, each ended by "\n";
// empty input gives "".
std::string base64_encode(const std::string& bytes);

// Accepts "+/" and the URL-safe "-_", skips "\n", stops at the first "="
// (only "=" and "\n" may follow) and drops left-over bits. Anything else
// throws data_error "Illegal base64 character".
std::string base64_decode(const std::string& text);

}  // namespace corvane
