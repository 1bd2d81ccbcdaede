/*
 * Exercises bin_istream as a bounded reader over a string held in memory. Reads and seeks move a
 * position, and a request that goes beyond the end throws parse_error with the description, the
 * file name and the position before the request. The position itself stays unchanged after such a
 * failure, which several tests check by catching the error through failure_of and then asking the
 * stream again.
 */
#include "util/bin_istream.hpp"

#include <gtest/gtest.h>

#include "util/exception.hpp"

namespace corvane {
namespace {

struct failure {
  std::string description;
  int position;
  std::string file_name;
};

// Turns an expected parse_error into plain values. A missing position becomes -1 and a missing
// file name an empty string, so an absent detail fails the comparison instead of dereferencing
// null. Other exception types pass through to gtest.
template <typename F>
failure failure_of(F&& action) {
  try {
    action();
  } catch (const parse_error& e) {
    const int* pos = boost::get_error_info<stream_pos_info_tag>(e);
    const std::string* file = boost::get_error_info<file_name_info_tag>(e);
    return {error_description(e), pos ? *pos : -1, file ? *file : ""};
  }
  ADD_FAILURE() << "no parse_error thrown";
  return {};
}

TEST(BinIstream, ReadsPastTheEndFailBeforeMoving) {
  bin_istream in(std::string("\x01\x02\x03\x04", 4), "four.bin");
  EXPECT_EQ(in.read_u32(), 0x04030201u);
  const failure f = failure_of([&] { in.read_u8(); });
  EXPECT_EQ(f.description, "Read past end of stream.");
  EXPECT_EQ(f.position, 4);
  EXPECT_EQ(f.file_name, "four.bin");
  EXPECT_EQ(in.position(), 4u);
}

TEST(BinIstream, FailureCarriesThePositionWhereTheReadBegan) {
  bin_istream in(std::string(5, 'x'), "five.bin");
  in.read(3);
  const failure f = failure_of([&] { in.read_u32(); });
  EXPECT_EQ(f.description, "Read past end of stream.");
  EXPECT_EQ(f.position, 3);
  EXPECT_EQ(in.position(), 3u);
}

TEST(BinIstream, SeekUpToTheEndOnly) {
  bin_istream in(std::string(4, 'x'), "f");
  in.seek(4);
  EXPECT_EQ(in.position(), 4u);
  // At the very end an empty read is still allowed.
  EXPECT_EQ(in.read(0).size(), 0u);
  in.seek(1);
  // The error reports 1, where the stream stood, not the refused target 5.
  const failure f = failure_of([&] { in.seek(5); });
  EXPECT_EQ(f.description, "Seek past end of stream.");
  EXPECT_EQ(f.position, 1);
}

TEST(BinIstream, HugeReadLengthFailsWithoutOverflow) {
  bin_istream in(std::string(8, 'x'), "f");
  in.seek(2);
  // From position 2, adding 0xfffffffe in 32 bits would wrap to 0 and look in range, and the last
  // length does the same in 64 bits.
  for (std::size_t n : {std::size_t{0xffffffff}, std::size_t{0xfffffffe}, static_cast<std::size_t>(-1)})
    EXPECT_EQ(failure_of([&] { in.read(n); }).description, "Read past end of stream.") << n;
}

TEST(BinIstream, ReadsIntegersInBothByteOrders) {
  bin_istream in(std::string("\x01\x02\x03\x04\x05\x06\x07", 7), "f");
  EXPECT_EQ(in.read_u32(true), 0x01020304u);
  EXPECT_EQ(in.read_u16(), 0x0605u);
  EXPECT_EQ(in.read_u8(), 0x07u);
  in.seek(0);
  EXPECT_EQ(in.read(3), std::string_view("\x01\x02\x03", 3));
}

TEST(BinIstream, FailWithOwnMessageIsAParseError) {
  bin_istream in("abc", "img.bmp");
  in.read(2);
  const failure f = failure_of([&] { in.fail("Bad header."); });
  EXPECT_EQ(f.description, "Bad header.");
  EXPECT_EQ(f.position, 2);
  EXPECT_EQ(f.file_name, "img.bmp");
}

}  // namespace
}  // namespace corvane
