// Whole-buffer xz compression through liblzma, with its result codes turned
// into our exceptions (data_error for bad or truncated input).
#pragma once

#include <cstddef>
#include <string>

namespace corvane {

// Decodes one or more concatenated xz streams; replaces `out`.
void lzma_decompress(const std::string& in, std::string& out);
std::string lzma_decompress(const std::string& in);
// As above, but stops with false, leaving `out` as it was, as soon as the
// output passes `max_size` bytes. Output of exactly `max_size` bytes fits.
bool lzma_decompress_at_most(const std::string& in, std::string& out, std::size_t max_size);
// The first `max_size` bytes the input decodes to, or all of them when it
// decodes to fewer; decoding stops there, so the rest of a stream costs
// nothing. Bad data before that point throws as above. Replaces `out`.
void lzma_decompress_prefix(const std::string& in, std::string& out, std::size_t max_size);

// One xz stream, preset 3, CRC64 check; replaces `out`.
void lzma_compress(const std::string& in, std::string& out);
std::string lzma_compress(const std::string& in);

}  // namespace corvane
