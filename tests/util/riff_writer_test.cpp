/*
 * Checks the bytes riff_writer produces for chunks and nested lists, the packing of four-character
 * names, and the error for one end too many. The constructor already opens the outer RIFF chunk,
 * so a finished writer needs one end_chunk beyond those for its inner chunks.
 */
#include "util/riff_writer.hpp"

#include <gtest/gtest.h>

#include "util/binary_io.hpp"

namespace corvane {
namespace {

TEST(RiffWriter, WaveWithOneOddChunkIsPaddedAndSized) {
  riff_writer riff(qstring("WAVE"));
  riff.begin_chunk(qstring("data")).write("xyz", 3);
  riff.end_chunk();
  riff.end_chunk();
  // The outer size 16 is 4 for "WAVE", 8 for the chunk header, 3 data bytes and 1 of padding; the
  // chunk's own size stays 3.
  const std::string expected("RIFF\x10\x00\x00\x00WAVEdata\x03\x00\x00\x00xyz\x00", 24);
  EXPECT_EQ(riff.str(), expected);
}

TEST(RiffWriter, NestedListAndOpenChunksHoldZeroSize) {
  riff_writer riff(riff_writer::fourcc("TEST"));
  riff.begin_list(qstring("INFO"));
  write_binary(riff.begin_chunk(qstring("abcd")), std::uint16_t{7});
  riff.end_chunk();
  // The list is still open: its size field still holds 0.
  EXPECT_EQ(riff.str().substr(16, 4), std::string(4, '\0'));
  riff.end_chunk();
  riff.end_chunk();
  // The list holds 4 + 8 + 2 = 14 bytes and the outer chunk 4 + 8 + 14 = 26.
  const std::string expected(
      "RIFF\x1a\x00\x00\x00TEST"
      "LIST\x0e\x00\x00\x00INFO"
      "abcd\x02\x00\x00\x00\x07\x00",
      34);
  EXPECT_EQ(riff.str(), expected);
}

TEST(RiffWriter, ShortNameIsPaddedWithZeros) {
  // The first character lands in the lowest byte; characters after the fourth are ignored.
  EXPECT_EQ(riff_writer::fourcc("ab"), 0x6261u);
  EXPECT_EQ(riff_writer::fourcc("abcdef"), 0x64636261u);
}

TEST(RiffWriter, EndingWithNothingOpenIsRejected) {
  riff_writer riff(0u);
  riff.end_chunk();
  EXPECT_THROW(riff.end_chunk(), std::logic_error);
}

}  // namespace
}  // namespace corvane
