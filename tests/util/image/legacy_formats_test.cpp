/*
 * Checks two 16-bit-per-pixel formats: vsp, which is only decoded here, and r3w, which is decoded
 * and encoded. `vsp_header` and `r3w_header` build the fixed part of a file and the tests chain
 * pixels onto it. Sizes are refused in two ways, a length error when the array limit is exceeded
 * and a parse error when the file is too short for its sides.
 */
#include "util/image/legacy_formats.hpp"

#include <sstream>

#include <gtest/gtest.h>

#include "image_test_support.hpp"

namespace corvane {
namespace {

using test::bytes_builder;
using test::failure_of;

// Signed sides let a test store -1, written as 0xffffffff. The header is 3 + 1 + 4 + 4 = 12 bytes.
bytes_builder vsp_header(std::int32_t width, std::int32_t height) {
  bytes_builder b;
  b.text("VSP").u8(0x10).u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height));
  return b;
}

// The sides are big-endian, unlike the rest of the file, and keep 16 bits: 300 is written as 0x01
// 0x2c. The header is 16 bytes.
bytes_builder r3w_header(unsigned width, unsigned height, std::uint32_t reserved = 0) {
  bytes_builder b;
  b.text("r3w").u8(0).u32(0).u32(reserved).u8(width >> 8).u8(width).u8(height >> 8).u8(height);
  return b;
}

TEST(Vsp, DecodesFiveSixFiveAndIgnoresTrailingBytes) {
  // The blue value 1 of 31 widens to 8, as 255 / 31 rounded down.
  const pixel_array a = decode_vsp(vsp_header(4, 1).u16(0xffff).u16(0xf800).u16(0x07e0).u16(0x0001).text("junk"));
  EXPECT_EQ((std::vector<unsigned int>{0x00ffffff, 0x00ff0000, 0x0000ff00, 0x00000008}), a.cells());
  EXPECT_EQ(0, a.x0());
  EXPECT_EQ(4, a.width());
}

TEST(Vsp, RefusesBadFiles) {
  EXPECT_EQ("parse_error: Not a vsp image file.", failure_of([] { decode_vsp(bytes_builder().text("VSP").u8(0x11).u32(0).u32(0)); }));
  EXPECT_EQ("parse_error: Read past end of stream.", failure_of([] { decode_vsp(vsp_header(1, 1).str().substr(0, 10)); }));
  EXPECT_EQ("parse_error: Read past end of stream.", failure_of([] { decode_vsp(vsp_header(1, 2).u16(0)); }));
  // 20,000 x 20,000 pixels asked for by a 12-byte file: refused before allocating.
  EXPECT_EQ("parse_error: Read past end of stream.", failure_of([] { decode_vsp(vsp_header(20000, 20000)); }));
  EXPECT_THROW(decode_vsp(vsp_header(-1, 1)), std::length_error);
  // The product is 2^32, which would wrap to 0 in 32 bits and pass for an empty image.
  EXPECT_THROW(decode_vsp(vsp_header(65536, 65536)), std::length_error);
}

TEST(R3w, WritesTopBitsAndBigEndianSides) {
  pixel_array a(0, 0, 3, 1);
  // The last cell's transparency of 0x80 sets the top bit, and its colour is dropped: the result
  // is 0x8000 with no trace of 0x102030.
  a.cells() = {0x00ffffff, 0x00000000, 0x80102030};
  EXPECT_EQ(std::string(r3w_header(3, 1).u16(0x7fff).u16(0x0000).u16(0x8000)), encode_r3w(a));
  const std::string wide = encode_r3w(pixel_array(7, 7, 307, 9));
  EXPECT_EQ(std::string("\x01\x2c\x00\x02", 4), wide.substr(12, 4));
}

TEST(R3w, RoundTripSettlesAfterOneStep) {
  pixel_array a(0, 0, 1, 1);
  a.cells() = {0x00808080};
  const std::string once = encode_r3w(a);
  // 0x80 keeps its top five bits, 16, in each channel, which packs to 0x4210. Decoding gives 16 *
  // 255 / 31 = 131 = 0x83, and 0x83 shortens to 16 again, so the second encoding matches the
  // first.
  EXPECT_EQ(std::string("\x10\x42", 2), once.substr(16));
  const pixel_array back = decode_r3w(once);
  EXPECT_EQ(0x00838383u, back(0, 0));
  EXPECT_EQ(once, encode_r3w(back));
}

TEST(R3w, DecodesTransparencyAndChannels) {
  // With the top bit set, the colour bits 0x0123 are ignored and the cell becomes fully clear
  // black.
  const pixel_array a = decode_r3w(r3w_header(2, 1).u16(0x8123).u16(0x7c00));
  EXPECT_EQ((std::vector<unsigned int>{0xff000000, 0x00ff0000}), a.cells());
}

TEST(R3w, RefusesBadFiles) {
  // The wrong markers are followed by 12 zeros to complete the 16-byte header, so length cannot be
  // the cause. Unlike vsp, r3w refuses trailing bytes.
  const struct {
    std::string bytes;
    std::string failure;
  } cases[] = {
      {bytes_builder().text("r3x").u8(0).zeros(12), "Not an r3w image file."},
      {bytes_builder().text("r3w").u8(1).zeros(12), "Not an r3w image file."},
      {r3w_header(0, 0, 1), "Invalid r3w header."},
      {r3w_header(1, 1).u16(0).u8(0), "Extra data past end of r3w file."},
      {r3w_header(1, 1).u8(0), "Read past end of stream."},
      {r3w_header(20000, 20000), "Read past end of stream."},
      {"r3w", "Read past end of stream."},
  };
  for (const auto& c : cases) EXPECT_EQ("parse_error: " + c.failure, failure_of([&] { decode_r3w(c.bytes); }));
  EXPECT_THROW(decode_r3w(r3w_header(65535, 65535)), std::length_error);
}

TEST(R3w, RefusesSidesTheFormatCannotHold) {
  std::ostringstream out;
  EXPECT_EQ("data_error: Image too large for the r3w format (sides of at most 65535 pixels).",
            failure_of([&] { write_r3w(pixel_array(0, 0, 65536, 1), out); }));
  // The sides are checked before the first byte is written, so a refusal leaves the stream
  // untouched.
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(16u + 2 * 65535, encode_r3w(pixel_array(0, 0, 65535, 1)).size());
}

}  // namespace
}  // namespace corvane
