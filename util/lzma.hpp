// Whole-buffer xz compression through liblzma, with its result codes turned
// into our exceptions (data_error for bad or truncated input).
#pragma once

#include <string>

namespace corvane {

// Decodes one or more concatenated xz streams; replaces `out`.
void lzma_decompress(const std::string& in, std::string& out);
std::string lzma_decompress(const std::string& in);

// One xz stream, preset 3, CRC64 check; replaces `out`.
void lzma_compress(const std::string& in, std::string& out);
std::string lzma_compress(const std::string& in);

}  // namespace corvane
