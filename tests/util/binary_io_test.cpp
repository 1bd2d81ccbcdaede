/*
 * Checks the byte layout of write_binary and that read_binary restores the same values from it.
 * Numbers are little endian, and a string is a 32-bit length followed by its characters. Short
 * input does not throw: the value gets a defined filler and the stream is left in a failed state,
 * so callers have to test the stream.
 */
#include "util/binary_io.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace corvane {
namespace {

template <typename T>
std::string bytes_of(T value) {
  std::ostringstream out;
  write_binary(out, value);
  return out.str();
}

TEST(BinaryIo, WritesLittleEndianPatterns) {
  EXPECT_EQ(bytes_of(std::uint16_t{0x1234}), std::string("\x34\x12", 2));
  EXPECT_EQ(bytes_of(std::int16_t{-2}), std::string("\xfe\xff", 2));
  EXPECT_EQ(bytes_of(std::int32_t{-2}), std::string("\xfe\xff\xff\xff", 4));
  EXPECT_EQ(bytes_of(std::uint32_t{0x01020304}), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(bytes_of(1.0f), std::string("\x00\x00\x80\x3f", 4));
  EXPECT_EQ(bytes_of(true), std::string("\x01", 1));
  EXPECT_EQ(bytes_of(false), std::string("\x00", 1));
  // The literal is split before abc because those letters are hex digits and would otherwise
  // extend the \x00 escape.
  EXPECT_EQ(bytes_of(std::string("abc")), std::string("\x03\x00\x00\x00" "abc", 7));
}

TEST(BinaryIo, ReadsBackEveryType) {
  std::stringstream s;
  write_binary(s, 'x');
  write_binary(s, static_cast<signed char>(-5));
  write_binary(s, static_cast<unsigned char>(200));
  write_binary(s, true);
  write_binary(s, std::int16_t{-30000});
  write_binary(s, std::uint16_t{60000});
  write_binary(s, std::int32_t{-2000000000});
  write_binary(s, std::uint32_t{4000000000u});
  // This is -5/32, which a float holds exactly, so the comparison below can be exact.
  write_binary(s, -0.15625f);
  // The embedded zero shows that the length prefix, not a terminator, ends the string.
  write_binary(s, std::string("a\0b", 3));

  char c;
  signed char sc;
  unsigned char uc;
  bool b;
  std::int16_t i16;
  std::uint16_t u16;
  std::int32_t i32;
  std::uint32_t u32;
  float f;
  // Starts filled so that the read must replace the old text, not append to it.
  std::string str = "old";
  read_binary(s, c);
  read_binary(s, sc);
  read_binary(s, uc);
  read_binary(s, b);
  read_binary(s, i16);
  read_binary(s, u16);
  read_binary(s, i32);
  read_binary(s, u32);
  read_binary(s, f);
  read_binary(s, str);
  // Reading the last value exactly to the end must not ask for a byte more, or the stream would
  // have failed here.
  ASSERT_TRUE(s);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(sc, -5);
  EXPECT_EQ(uc, 200);
  EXPECT_TRUE(b);
  EXPECT_EQ(i16, -30000);
  EXPECT_EQ(u16, 60000);
  EXPECT_EQ(i32, -2000000000);
  EXPECT_EQ(u32, 4000000000u);
  EXPECT_EQ(f, -0.15625f);
  EXPECT_EQ(str, std::string("a\0b", 3));
}

TEST(BinaryIo, ShortInputGivesTheDocumentedFillers) {
  {
    // Two of four bytes arrive: they fill the low end and the missing ones count as zero, giving
    // 0x0201 with nothing left of the old 99.
    std::istringstream in(std::string("\x01\x02", 2));
    std::uint32_t value = 99;
    read_binary(in, value);
    EXPECT_EQ(value, 0x0201u);
    EXPECT_FALSE(in);
  }
  {
    // With no byte to read, the single byte becomes 0xff and the flag true, both different from
    // their starting values.
    std::istringstream in("");
    unsigned char byte = 0;
    bool flag = false;
    read_binary(in, byte);
    read_binary(in, flag);
    EXPECT_EQ(byte, 0xff);
    EXPECT_TRUE(flag);
  }
  {
    // A length of zero is a complete string, so the old text is cleared and the stream stays good.
    std::istringstream in(std::string("\x00\x00\x00\x00", 4));
    std::string text = "old";
    read_binary(in, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(in);
  }
}

TEST(BinaryIo, DamagedStringLengthStopsAtTheEnd) {
  // Claims 4 GiB but holds two bytes: the read must neither allocate the
  // claimed length nor loop over it.
  std::istringstream in(std::string("\xff\xff\xff\xff" "ab", 6));
  std::string text;
  read_binary(in, text);
  EXPECT_EQ(text, "ab");
  EXPECT_FALSE(in);
}

TEST(BinaryIo, LongStringCrossesTheReadSteps) {
  const std::string long_text(200000, 'q');
  std::stringstream s;
  write_binary(s, long_text);
  std::string back;
  read_binary(s, back);
  EXPECT_EQ(back, long_text);
}

}  // namespace
}  // namespace corvane
