/*
 * Converts between pixel arrays and two 16-bit formats, with only r3w written. The string
 * functions wrap the stream ones, which check the header, size the array through
 * make_decoded_array and let read_pixels fill it using a lambda for the format's bit layout.
 * Fields must be read in file order, because each read advances the shared stream.
 */
#include "util/image/legacy_formats.hpp"

#include <cstdint>
#include <sstream>
#include <string_view>

#include "util/binary_io.hpp"
#include "util/exception.hpp"
#include "util/image/decoded_array.hpp"

namespace corvane {

namespace {

constexpr std::string_view vsp_magic("VSP\x10", 4);
constexpr std::string_view r3w_magic = "r3w";
constexpr int r3w_max_side = 0xffff;

// Scales a channel of `bits` bits to 0..255, dropping the remainder.
constexpr unsigned int widen(unsigned int value, unsigned int bits) {
  // With 5 bits, 16 gives 16 * 255 / 31 = 131, and the largest value, 31, gives exactly 255.
  return value * 255 / ((1u << bits) - 1);
}

std::uint32_t read_u16_big_endian(bin_istream& in) {
  // Read in its own statement: the operands of | have no fixed evaluation order, so two reads in
  // one expression could swap the bytes.
  const std::uint32_t high = in.read_u8();
  return high << 8 | in.read_u8();
}

void write_u16_big_endian(std::ostream& out, int value) {
  write_binary(out, static_cast<unsigned char>((value >> 8) & 0xff));
  write_binary(out, static_cast<unsigned char>(value & 0xff));
}

// Reads the pixel block of `image` as u16 values, each turned into a cell.
template <typename Convert>
void read_pixels(bin_istream& in, pixel_array& image, Convert convert) {
  const char* pixels = in.read(2 * image.cells().size()).data();
  for (unsigned int& cell : image.cells()) {
    cell = convert(load_u16le(pixels));
    pixels += 2;
  }
}

}  // namespace

pixel_array decode_vsp(const std::string& bytes) {
  bin_istream in(bytes, "");
  return read_vsp(in);
}

pixel_array read_vsp(bin_istream& in) {
  if (in.read(vsp_magic.size()) != vsp_magic) in.fail("Not a vsp image file.");
  const auto width = static_cast<std::int32_t>(in.read_u32());
  const auto height = static_cast<std::int32_t>(in.read_u32());
  pixel_array image = make_decoded_array(in, width, height, std::uint64_t{2} * width * height);
  read_pixels(in, image, [](unsigned int v) {
    // The top byte stays 0, which means opaque: 0xf800 becomes 0x00ff0000.
    return widen(v >> 11, 5) << 16 | widen((v >> 5) & 0x3f, 6) << 8 | widen(v & 0x1f, 5);
  });
  return image;
}

std::string encode_r3w(const pixel_array& image) {
  std::ostringstream out;
  write_r3w(image, out);
  return std::move(out).str();
}

void write_r3w(const pixel_array& image, std::ostream& out) {
  // write_u16_big_endian keeps only the low 16 bits, so a side of 65536 would be stored as 0.
  if (image.width() > r3w_max_side || image.height() > r3w_max_side)
    BOOST_THROW_EXCEPTION(data_error("Image too large for the r3w format (sides of at most 65535 pixels)."));
  for (char c : r3w_magic) write_binary(out, c);
  // Completes the four-byte signature; read_r3w insists on this zero and on the two zero words
  // after it.
  write_binary(out, '\0');
  write_binary(out, std::uint32_t{0});
  write_binary(out, std::uint32_t{0});
  write_u16_big_endian(out, image.width());
  write_u16_big_endian(out, image.height());
  for (unsigned int c : image.cells()) {
    const bool transparent = (c >> 24) != 0;
    // Keeps the top five bits of a channel: 131 gives 16, which widen turns back into 131, so
    // opaque pixels survive repeated decoding and encoding unchanged.
    const auto top_bits = [c](int shift) { return (c >> (shift + 3)) & 0x1f; };
    write_binary(out, static_cast<std::uint16_t>(transparent ? 0x8000
                                                             : top_bits(16) << 10 | top_bits(8) << 5 | top_bits(0)));
  }
}

pixel_array decode_r3w(const std::string& bytes) {
  bin_istream in(bytes, "");
  pixel_array image = read_r3w(in);
  // read_r3w itself does not look past the last pixel, so a caller with its own stream can read on
  // from there.
  if (in.remaining() != 0) in.fail("Extra data past end of r3w file.");
  return image;
}

pixel_array read_r3w(bin_istream& in) {
  if (in.read(r3w_magic.size()) != r3w_magic) in.fail("Not an r3w image file.");
  if (in.read_u8() != 0) in.fail("Not an r3w image file.");
  const std::uint32_t reserved1 = in.read_u32();
  const std::uint32_t reserved2 = in.read_u32();
  if (reserved1 != 0 || reserved2 != 0) in.fail("Invalid r3w header.");
  const std::uint32_t width = read_u16_big_endian(in);
  const std::uint32_t height = read_u16_big_endian(in);
  pixel_array image = make_decoded_array(in, width, height, std::uint64_t{2} * width * height);
  read_pixels(in, image, [](unsigned int v) -> unsigned int {
    // The colour bits are ignored here, so 0xffff and 0x8000 decode alike.
    if (v & 0x8000) return 0xff000000;
    return widen((v >> 10) & 0x1f, 5) << 16 | widen((v >> 5) & 0x1f, 5) << 8 | widen(v & 0x1f, 5);
  });
  return image;
}

}  // namespace corvane
