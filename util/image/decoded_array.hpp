// Shared by the decoders: the array a header asks for, made only once the
// bytes that fill it are known to be there.
#pragma once

#include <cstdint>

#include "util/bin_istream.hpp"
#include "util/image/multi_array.hpp"

namespace corvane {

// The (0, 0, width, height) pixel array that the next `stored_bytes` bytes
// of `in` will fill. An oversized rectangle fails with the array's length
// error; a stream too short for it fails with "Read past end of stream."
// before anything is allocated, so a few header bytes cannot demand
// gigabytes.
pixel_array make_decoded_array(const bin_istream& in, std::int64_t width, std::int64_t height,
                               std::uint64_t stored_bytes);

}  // namespace corvane

namespace corvane {

// Little-endian values inside a block of bytes already taken from the stream.
inline std::uint16_t load_u16le(const char* p) {
  return static_cast<std::uint16_t>(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}
inline std::uint32_t load_u32le(const char* p) {
  return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
         std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

}  // namespace corvane
