/*
 * Turns the size claimed by an image header into an array, going from the range of the sides to
 * the cell count to the bytes left, and allocating last.
 */
#include "util/image/decoded_array.hpp"

#include <limits>
#include <stdexcept>

namespace corvane {

pixel_array make_decoded_array(const bin_istream& in, std::int64_t width, std::int64_t height,
                               std::uint64_t stored_bytes) {
  constexpr std::int64_t side_limit = std::numeric_limits<int>::max();
  // Sides beyond int must stop here, because the casts at the end would change them.
  if (width > side_limit || height > side_limit) throw std::length_error(detail::array_too_large);
  detail::checked_cell_count<unsigned int>(width, height);
  if (stored_bytes > in.remaining()) in.fail("Read past end of stream.");
  return pixel_array(0, 0, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace corvane
