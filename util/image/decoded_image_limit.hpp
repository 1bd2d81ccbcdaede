// The most memory one decoded image may take. A picture's header can claim
// any size in a few bytes; the readers of outside pictures refuse one whose
// pixels would pass this once decoded, before they allocate them.
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr std::uint64_t max_decoded_image_bytes = std::uint64_t{256} << 20;

// Whether width x height pixels of so many bytes each (not 0) stay within
// max_decoded_image_bytes. Divided rather than multiplied, so that no side a
// header can give overflows the product.
constexpr bool decoded_image_fits(std::uint64_t width, std::uint64_t height, std::uint64_t bytes_per_pixel) {
  return width == 0 || height <= max_decoded_image_bytes / bytes_per_pixel / width;
}

}  // namespace corvane
