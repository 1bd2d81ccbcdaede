/*
 * Writes a pixel array as a fixed header followed by its raw cells, and reads such bytes back.
 * Decoding takes the fields in the order in which encoding writes them and fails at the first one
 * that does not fit.
 */
#include "util/image/bitmap_codec.hpp"

#include <cstdint>
#include <sstream>
#include <string_view>

#include "util/bin_istream.hpp"
#include "util/binary_io.hpp"
#include "util/image/decoded_array.hpp"

namespace corvane {

namespace {

constexpr std::string_view magic = "Brindlow bitmap";
constexpr std::uint32_t max_side = 131071;

}  // namespace

std::string encode_bitmap(const pixel_array& image) {
  std::ostringstream out;
  for (char c : magic) write_binary(out, c);
  write_binary(out, '\0');
  write_binary(out, std::uint32_t{0});
  write_binary(out, static_cast<std::uint32_t>(image.width()));
  write_binary(out, static_cast<std::uint32_t>(image.height()));
  for (unsigned int cell : image.cells()) write_binary(out, std::uint32_t{cell});
  return std::move(out).str();
}

pixel_array decode_bitmap(const std::string& bytes) {
  bin_istream in(bytes, "");
  if (in.read(magic.size()) != magic) in.fail("Not a brindlow bitmap.");
  if (in.read_u8() != 0) in.fail("Not a brindlow bitmap.");
  if (in.read_u32() != 0) in.fail("Unsupported bitmap version.");
  const std::uint32_t width = in.read_u32();
  const std::uint32_t height = in.read_u32();
  if (width > max_side || height > max_side) in.fail("Unreasonably large bitmap.");
  // The 64-bit factor comes first, so the whole product is 64-bit: two sides of 131,071 give
  // 68,718,428,164 bytes, too many for 32 bits.
  const std::uint64_t size = std::uint64_t{4} * width * height;
  pixel_array image = make_decoded_array(in, width, height, size);
  const char* cells = in.read(size).data();
  for (unsigned int& cell : image.cells()) {
    cell = load_u32le(cells);
    cells += 4;
  }
  // The cells must end the file, so width and height have to agree exactly with its length.
  if (in.remaining() != 0) in.fail("Extra data past end of bitmap.");
  return image;
}

}  // namespace corvane
