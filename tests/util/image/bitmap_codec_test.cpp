/*
 * Pins down the byte layout of the bitmap format and the choice of codec by file extension. The
 * format tests build files by hand with `header` and compare them with what `encode_bitmap` writes
 * and `decode_bitmap` reads, so a mistake shared by both directions still shows. The registry
 * tests go through `encode_image` and `decode_image`, with the bitmap codec as the yardstick for
 * the fallback.
 */
#include "util/image/bitmap_codec.hpp"

#include <gtest/gtest.h>

#include "util/image/image_codec.hpp"
#include "image_test_support.hpp"
#include "support/log_capture.hpp"

namespace corvane {
namespace {

using test::bytes_builder;
using test::failure_of;

// Gives 28 bytes: 15 of text, a zero terminator at index 15 and three little-endian 32-bit
// numbers. Callers chain the cells onto the result.
bytes_builder header(std::uint32_t version, std::uint32_t width, std::uint32_t height) {
  bytes_builder b;
  b.text("Brindlow bitmap").u8(0).u32(version).u32(width).u32(height);
  return b;
}

TEST(BitmapCodec, EncodesTheDocumentedLayout) {
  pixel_array a(0, 0, 2, 1);
  a.cells() = {0x00112233, 0xff000000};
  const std::string expected = header(0, 2, 1).u32(0x00112233).u32(0xff000000);
  EXPECT_EQ(36u, expected.size());
  EXPECT_EQ(expected, encode_bitmap(a));
  EXPECT_EQ(a, decode_bitmap(expected));
}

TEST(BitmapCodec, OriginIsNotStored) {
  pixel_array moved(5, 5, 7, 6);
  moved.cells() = {1, 2};
  pixel_array at_zero(0, 0, 2, 1);
  at_zero.cells() = {1, 2};
  EXPECT_EQ(encode_bitmap(at_zero), encode_bitmap(moved));
  EXPECT_EQ(at_zero, decode_bitmap(encode_bitmap(moved)));
}

TEST(BitmapCodec, EmptyArrayRoundTrips) {
  const std::string file = encode_bitmap(pixel_array());
  EXPECT_EQ(std::string(header(0, 0, 0)), file);
  EXPECT_EQ(pixel_array(), decode_bitmap(file));
}

TEST(BitmapCodec, RefusesBadFiles) {
  std::string wrong_terminator = header(0, 0, 0);
  wrong_terminator[15] = 1;
  // Short input is reported before wrong text: the first case has 10 bytes, while the misspelt one
  // is padded to 15 + 13 = 28 so that only its text can fail.
  const struct {
    std::string bytes;
    std::string failure;
  } cases[] = {
      {"Brindlow b", "Read past end of stream."},
      {"Brindlow bitmaq" + std::string(13, '\0'), "Not a brindlow bitmap."},
      {wrong_terminator, "Not a brindlow bitmap."},
      {header(1, 0, 0), "Unsupported bitmap version."},
      {header(0, 131072, 1), "Unreasonably large bitmap."},
      {header(0, 1, 0xffffffff), "Unreasonably large bitmap."},
      {header(0, 1, 1).u32(7).u8(0), "Extra data past end of bitmap."},
      {header(0, 2, 1).u32(7), "Read past end of stream."},
      // A header asking for 131,071 x 4,000 cells in 28 bytes allocates nothing.
      {header(0, 131071, 4000), "Read past end of stream."},
  };
  for (const auto& c : cases)
    EXPECT_EQ("parse_error: " + c.failure, failure_of([&] { decode_bitmap(c.bytes); })) << c.failure;
  // Each side is within the side limit, but the product, about 17 thousand million cells, exceeds
  // the array limit. That is no parse error, so `failure_of` would let it through.
  EXPECT_THROW(decode_bitmap(header(0, 131071, 131071)), std::length_error);
}

TEST(ImageCodecRegistry, KnowsItsExtensions) {
  for (const char* extension : {"png", "bmp", "bitmap", "vsp", "r3w"}) EXPECT_TRUE(has_image_codec(extension));
  EXPECT_FALSE(has_image_codec("jpg"));
  EXPECT_FALSE(has_image_codec("PNG"));
}

TEST(ImageCodecRegistry, RoundTripsThroughEveryWritableFormat) {
  pixel_array a(0, 0, 2, 2);
  // The channels are 0 or 255 because r3w keeps five bits of each; 0x80, for one, would come back
  // changed.
  a.cells() = {0x00ff0000, 0x0000ff00, 0x000000ff, 0x00ffffff};
  for (const char* extension : {"png", "bmp", "bitmap", "r3w"})
    EXPECT_EQ(a, decode_image(encode_image(a, extension), extension)) << extension;
}

TEST(ImageCodecRegistry, FallsBackToTheOwnFormatWithAWarning) {
  pixel_array a(0, 0, 1, 1);
  a.cells() = {0x00123456};
  corvane::testing::log_capture log;
  const std::string written = encode_image(a, "vsp");
  // Extensions are case-sensitive, so this PNG signature reaches the bitmap decoder. Its 48 bytes
  // cover the 28-byte header, which leaves the text as the reason for refusal.
  const std::string failure = failure_of([] { decode_image("\x89PNG\r\n\x1a\n" + std::string(40, '\0'), "PNG"); });
  EXPECT_EQ(encode_bitmap(a), written);
  EXPECT_EQ("parse_error: Not a brindlow bitmap.", failure);
  EXPECT_TRUE(log.contains(log_warning, "Unrecognized image file extension: 'vsp'."));
  EXPECT_TRUE(log.contains(log_warning, "Unrecognized image file extension: 'PNG'."));
}

}  // namespace
}  // namespace corvane
