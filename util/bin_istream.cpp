/*
 * Reads numbers and byte ranges from a string held in memory. The number readers go through
 * read(), which checks the bounds and moves the position, and errors go through fail().
 */
#include "util/bin_istream.hpp"

#include <limits>
#include <utility>

#include "util/exception.hpp"

namespace corvane {

bin_istream::bin_istream(std::string data, std::string file_name)
    : data_(std::move(data)), file_name_(std::move(file_name)) {}

void bin_istream::seek(std::uint32_t offset) {
  if (offset > data_.size()) fail("Seek past end of stream.");
  position_ = offset;
}

std::string_view bin_istream::read(std::size_t n) {
  constexpr std::uint32_t max_position = std::numeric_limits<std::uint32_t>::max();
  // Subtracting from the size avoids the overflow that position_ + n could have, and cannot wrap
  // because position_ never exceeds the size. The second test keeps the 32-bit position from
  // wrapping in larger data. Failing before the position moves lets the error name where the read
  // began.
  if (n > data_.size() - position_ || n > max_position - position_) fail("Read past end of stream.");
  const std::string_view bytes(data_.data() + position_, n);
  position_ += static_cast<std::uint32_t>(n);
  return bytes;
}

std::uint8_t bin_istream::read_u8() { return static_cast<std::uint8_t>(read(1)[0]); }

std::uint16_t bin_istream::read_u16() {
  const std::string_view b = read(2);
  return static_cast<std::uint16_t>(std::uint8_t(b[0]) | std::uint8_t(b[1]) << 8);
}

std::uint32_t bin_istream::read_u32(bool most_significant_first) {
  const std::string_view b = read(4);
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    // The bytes 01 02 03 04 give 0x04030201, or 0x01020304 with the most significant first.
    const auto byte = static_cast<std::uint8_t>(b[most_significant_first ? 3 - i : i]);
    value = value << 8 | byte;
  }
  return value;
}

void bin_istream::fail(const std::string& message) const {
  parse_error e;
  e << file_name_info_tag(file_name_) << stream_pos_info_tag(static_cast<int>(position_))
    << error_description_info_tag(message);
  BOOST_THROW_EXCEPTION(e);
}

}  // namespace corvane
