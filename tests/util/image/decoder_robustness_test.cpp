// Every decoder against damaged copies of valid files: each truncation and
// single-byte flips everywhere. A decoder may refuse a file, but only with
// its own errors, never by crashing or tripping the sanitizers.
#include <functional>
#include <stdexcept>

#include <boost/date_time/gregorian/greg_date.hpp>
#include <gtest/gtest.h>

#include "util/exception.hpp"
#include "util/image/bitmap_codec.hpp"
#include "util/image/bmp.hpp"
#include "util/image/legacy_formats.hpp"
#include "util/image/png.hpp"
#include "image_test_support.hpp"
#include "png_fixture.hpp"

namespace corvane {
namespace {

using decoder = std::function<void(const std::string&)>;

// Fills the array from a fixed start value with a linear congruential step, so a failure repeats
// on the next run. The unsigned arithmetic wraps by definition, and the top bytes vary too, which
// gives the encoders mixed transparency.
pixel_array sample(int width, int height) {
  pixel_array a(0, 0, width, height);
  unsigned int v = 0x12345678;
  for (unsigned int& cell : a.cells()) cell = v = v * 1103515245 + 12345;
  return a;
}

// Refusals the decoders are allowed: their own errors and the array limit.
// A bad PNG date is Boost.Date_Time's out_of_range.
bool decode_survives(const decoder& decode, const std::string& bytes) {
  try {
    decode(bytes);
  } catch (const corvane::exception&) {
  } catch (const std::length_error&) {
  } catch (const std::out_of_range&) {
  } catch (...) {
    // Anything else fails the test, std::bad_alloc included: a damaged size must be refused before
    // it leads to a huge allocation.
    return false;
  }
  return true;
}

void damage_everywhere(const char* name, const decoder& decode, const std::string& file) {
  // Without this check a file that is refused from the start would pass all the damage tests below
  // without reaching the deeper code. A failed ASSERT leaves only this function, so the caller
  // goes on to its next file.
  ASSERT_NO_THROW(decode(file)) << name << ": the undamaged file must decode";
  for (std::size_t length = 0; length < file.size(); ++length)
    ASSERT_TRUE(decode_survives(decode, file.substr(0, length))) << name << " cut at " << length;
  // The flips change the lowest bit, the highest bit and then all bits of one byte: 0x10 becomes
  // 0x11, 0x90 and 0xef. A 52-byte file thus gets 52 cuts and 156 flips.
  for (std::size_t at = 0; at < file.size(); ++at)
    for (unsigned char flip : {0x01, 0x80, 0xff}) {
      std::string damaged = file;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      ASSERT_TRUE(decode_survives(decode, damaged)) << name << " flipped at " << at;
    }
}

std::string bmp_with(unsigned bits, std::uint32_t compression, const std::string& after_header, int width) {
  test::bytes_builder b;
  // Rounds a row up to four bytes: 3 pixels of 24 bits take 9 bytes, and (9 + 3) / 4 * 4 = 12. The
  // division by 8 comes first, so width times bits should be a multiple of 8.
  const auto row = (std::uint32_t(width) * bits / 8 + 3) / 4 * 4;
  b.text("BM").u32(0).u32(0).u32(54 + std::uint32_t(after_header.size())).u32(40);
  b.u32(std::uint32_t(width)).u32(2).u16(1).u16(bits).u32(compression).zeros(12).u32(0).u32(0);
  b.text(after_header);
  // `u8` keeps the low byte, so the pattern wraps: i = 7 gives 259, stored as 3.
  for (std::uint32_t i = 0; i < 2 * row; ++i) b.u8(i * 37);
  return b.str();
}

TEST(DecoderRobustness, OwnFormats) {
  damage_everywhere("bitmap", decode_bitmap, encode_bitmap(sample(3, 2)));
  damage_everywhere("r3w", decode_r3w, encode_r3w(sample(3, 2)));
  // Built by hand, because asking `encode_image` for vsp yields the bitmap format.
  test::bytes_builder vsp;
  vsp.text("VSP").u8(0x10).u32(3).u32(2);
  for (int i = 0; i < 6; ++i) vsp.u16(0x1234u * i);
  damage_everywhere("vsp", decode_vsp, vsp);
}

TEST(DecoderRobustness, Bmp) {
  damage_everywhere("bmp 32", decode_bmp, encode_bmp(sample(3, 2)));
  damage_everywhere("bmp 24", decode_bmp, bmp_with(24, 0, "", 3));
  damage_everywhere("bmp 16 masks", decode_bmp,
                    bmp_with(16, 3, test::bytes_builder().u32(0xf800).u32(0x07e0).u32(0x001f), 3));
  // A colour count of 0 calls for 256 entries of four bytes, hence 1,024 bytes of palette.
  damage_everywhere("bmp 8", decode_bmp, bmp_with(8, 0, std::string(1024, '\x55'), 5));
}

TEST(DecoderRobustness, Png) {
  const decoder pixels = [](const std::string& b) { decode_png(b); };
  const decoder properties = [](const std::string& b) { decode_png_properties(b); };

  image_properties p;
  p.text = {{"Title", "x"}};
  p.modification_time = boost::posix_time::ptime(boost::gregorian::date(2001, 2, 3));
  test::png_fixture palette;
  palette.width = 3;
  palette.color_type = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {{1, 2, 3}, {4, 5, 6}};
  palette.transparency = {0};
  // The explicit length is needed because the first index is a zero byte, which would otherwise
  // end the string.
  palette.rows = {std::string("\0\1\1", 3)};
  palette.text = {{"Comment", "\xe9t\xe9"}};
  palette.time = png_time{2020, 2, 29, 1, 2, 3};
  test::png_fixture interlaced;
  interlaced.width = 5;
  interlaced.height = 3;
  interlaced.color_type = PNG_COLOR_TYPE_GRAY;
  interlaced.bit_depth = 16;
  interlaced.interlace = PNG_INTERLACE_ADAM7;
  // Five 16-bit samples take 10 bytes. With three rows, the Adam7 pass that starts at row 4 is
  // empty.
  interlaced.rows.assign(3, std::string(10, '\x42'));

  for (const std::string& file :
       {encode_png(sample(4, 3), p), test::write_png_fixture(palette), test::write_png_fixture(interlaced)}) {
    damage_everywhere("png", pixels, file);
    damage_everywhere("png properties", properties, file);
  }
}

}  // namespace
}  // namespace corvane
