/*
 * Checks decode_png, decode_png_properties and encode_png against files from the libpng fixture
 * writer and against libpng's own simplified reader. A cell is one 32-bit word: 255 minus alpha in
 * the top byte, then red, green and blue premultiplied by alpha and rounded down. Fixtures give
 * their rows in the packed form of the file, while the tests of damaged input patch the written
 * bytes directly. Refusals are compared as text through failure_of, so a changed message fails a
 * test too.
 */
#include "util/image/png.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include "image_test_support.hpp"
#include "png_fixture.hpp"
#include "support/memory_bound.hpp"

namespace corvane {
namespace {

using test::failure_of;
using test::png_fixture;
using test::write_png_fixture;

// Takes numbers rather than a literal so that zero bytes need no explicit length. Values above 255
// keep just their low byte, which the CRC patch in RefusesBadInput relies on.
std::string bytes(std::initializer_list<unsigned> values) {
  std::string s;
  for (unsigned v : values) s += static_cast<char>(v);
  return s;
}

// The row must already hold one pixel's packed samples for the colour type. Width, height and bit
// depth stay at the fixture's defaults of 1, 1 and 8 until the caller changes them.
png_fixture one_pixel(int color_type, std::string row) {
  png_fixture f;
  f.color_type = color_type;
  f.rows = {std::move(row)};
  return f;
}

// An empty string and a default array stand for each other in both directions, so empty input
// gives default properties instead of failing as a damaged file.
TEST(Png, EmptyInputAndEmptyArray) {
  EXPECT_EQ(pixel_array(), decode_png(""));
  const image_properties p = decode_png_properties("");
  EXPECT_EQ(0u, p.width);
  EXPECT_TRUE(p.text.empty());
  EXPECT_TRUE(p.modification_time.is_not_a_date_time());
  EXPECT_EQ("", encode_png(pixel_array(), {}));
}

TEST(Png, DecodesEveryColourTypeToPremultipliedCells) {
  png_fixture palette = one_pixel(PNG_COLOR_TYPE_PALETTE, bytes({0x01}));
  palette.width = 2;
  palette.bit_depth = 4;
  palette.palette = {{10, 20, 30}, {40, 50, 60}};
  // Entry 0 is opaque and entry 1 fully transparent, so the first pixel loses its colour
  // (0xff000000) and the second keeps 10, 20, 30 as 0x000a141e.
  palette.transparency = {255, 0};
  palette.rows = {bytes({0x10})};  // index 1, then index 0

  // Each big-endian sample comes down to 8 bits: 0x1234, 0x5678 and 0x9abc give 12, 56 and 9a.
  png_fixture sixteen = one_pixel(PNG_COLOR_TYPE_RGB, bytes({0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}));
  sixteen.bit_depth = 16;

  // The leftmost pixel sits in the high bits: 0xe4 is 11 10 01 00. Two-bit samples are stretched
  // by 85 to fill a byte, giving ff, aa, 55 and 00.
  png_fixture grey2 = one_pixel(PNG_COLOR_TYPE_GRAY, bytes({0xe4}));  // samples 3, 2, 1, 0
  grey2.width = 4;
  grey2.bit_depth = 2;

  png_fixture shifted = one_pixel(PNG_COLOR_TYPE_GRAY, bytes({0xf0}));
  // Four significant grey bits make the decoder shift 0xf0 right by 4, and the resulting 0x0f is
  // not stretched back to the full range.
  shifted.significant_bits = png_color_8{0, 0, 0, 4, 0};

  // In the rgba case alpha 128 gives a top byte of 255 - 128 = 0x7f, red 255 * 128 / 255 = 0x80
  // and green 128 * 128 / 255 = 64 = 0x40.
  const struct {
    const char* name;
    png_fixture fixture;
    std::vector<unsigned int> cells;
  } cases[] = {
      {"rgba", one_pixel(PNG_COLOR_TYPE_RGB_ALPHA, bytes({255, 128, 0, 128})), {0x7f804000}},
      {"rgb", one_pixel(PNG_COLOR_TYPE_RGB, bytes({1, 2, 3})), {0x00010203}},
      {"grey", one_pixel(PNG_COLOR_TYPE_GRAY, bytes({200})), {0x00c8c8c8}},
      {"grey alpha", one_pixel(PNG_COLOR_TYPE_GRAY_ALPHA, bytes({200, 0})), {0xff000000}},
      {"palette with tRNS", palette, {0xff000000, 0x000a141e}},
      {"16 bits", sixteen, {0x0012569a}},
      {"2-bit grey", grey2, {0x00ffffff, 0x00aaaaaa, 0x00555555, 0x00000000}},
      {"sBIT shift", shifted, {0x000f0f0f}},
  };
  for (const auto& c : cases) {
    const pixel_array a = decode_png(write_png_fixture(c.fixture));
    EXPECT_EQ(0, a.x0()) << c.name;
    EXPECT_EQ(1, a.height()) << c.name;
    EXPECT_EQ(c.cells, a.cells()) << c.name;
  }
}

// Keeps every colour at or below its alpha, as premultiplied cells require. Without `opaque`, cell
// (1, 0) has alpha 37 and colours 13, 0, 1, which premultiply to 1, 0, 0 and give 0xda010000.
pixel_array gradient(int width, int height, bool opaque) {
  pixel_array a(0, 0, width, height);
  for (rect_iterator it = a.walk(); !it.at_end(); it.increment()) {
    const unsigned int alpha = opaque ? 255 : (it.x * 37 + it.y * 11) % 256;
    const auto premultiply = [alpha](unsigned int c) { return c * alpha / 255; };
    a(it.x, it.y) = (255 - alpha) << 24 | premultiply((it.x * 13) & 0xff) << 16 |
                    premultiply((it.y * 7) & 0xff) << 8 | premultiply((it.x ^ it.y) & 0xff);
  }
  return a;
}

TEST(Png, InterlacedFileDecodesLikeAPlainOne) {
  png_fixture plain;
  // Neither 9 nor 7 is a multiple of Adam7's 8 x 8 block, so the interlaced passes end in partial
  // blocks.
  plain.width = 9;
  plain.height = 7;
  plain.color_type = PNG_COLOR_TYPE_RGB;
  for (png_uint_32 y = 0; y < plain.height; ++y) {
    std::string row;
    for (png_uint_32 x = 0; x < plain.width; ++x) row += bytes({x * 20, y * 30, x + y});
    plain.rows.push_back(row);
  }
  png_fixture interlaced = plain;
  interlaced.interlace = PNG_INTERLACE_ADAM7;
  const pixel_array expected = decode_png(write_png_fixture(plain));
  // Two corners pin down the plain decoding itself, so that two equally wrong results cannot pass
  // as equal. Pixel (8, 6) holds 160, 180, 14, which is a0 b4 0e.
  EXPECT_EQ(0x00000000u, expected(0, 0));
  EXPECT_EQ(0x00a0b40eu, expected(8, 6));
  EXPECT_EQ(expected, decode_png(write_png_fixture(interlaced)));
}

TEST(Png, EncodesStraightAlpha) {
  // The array covers x 10 to 13 at y 20. The file keeps its size but not its position, so it
  // decodes with x0 at 0.
  pixel_array a(10, 20, 14, 21);
  a.cells() = {0x7f804000, 0xff000000, 0x00102030, 0xfe010000};
  const std::string file = encode_png(a, {});
  // Colours are divided by alpha, rounding down: 0x40 at alpha 128 becomes 64 * 255 / 128 = 127,
  // and 1 at alpha 1 becomes 255. A fully transparent cell is written as four zeros.
  EXPECT_EQ(bytes({255, 127, 0, 128, 0, 0, 0, 0, 16, 32, 48, 255, 255, 0, 0, 1}), test::read_rgba_with_libpng(file));
  const pixel_array back = decode_png(file);
  EXPECT_EQ(0, back.x0());
  EXPECT_EQ(4, back.width());
}

TEST(Png, OpaqueArraysRoundTrip) {
  // Whole arrays are compared for opaque cells, because rounding down twice can change others: 64
  // at alpha 128 is written as 127 and read back as 127 * 128 / 255 = 63.
  const pixel_array a = gradient(67, 45, true);
  EXPECT_EQ(a, decode_png(encode_png(a, {})));
}

TEST(Png, DecodingAgreesWithLibpngSimplifiedApi) {
  const std::string file = encode_png(gradient(31, 17, false), {});
  // Both decoders read the same encoded file, so the encoder's rounding cannot show up as a
  // difference between them.
  const std::string rgba = test::read_rgba_with_libpng(file);
  const pixel_array a = decode_png(file);
  // Must hold before the loop, which reads four bytes of `rgba` for each cell.
  ASSERT_EQ(rgba.size(), a.cells().size() * 4);
  for (std::size_t i = 0; i < a.cells().size(); ++i) {
    const auto byte = [&](int k) { return static_cast<unsigned char>(rgba[i * 4 + k]); };
    const unsigned int alpha = byte(3);
    const unsigned int expected = (255 - alpha) << 24 | (byte(0) * alpha / 255) << 16 |
                                  (byte(1) * alpha / 255) << 8 | (byte(2) * alpha / 255);
    ASSERT_EQ(expected, a.cells()[i]) << "cell " << i;
  }
}

TEST(Png, RefusesBadInput) {
  std::string header_only = write_png_fixture(one_pixel(PNG_COLOR_TYPE_RGB, bytes({1, 2, 3})));
  header_only.resize(8 + 25);  // signature and IHDR
  std::string bad_crc = write_png_fixture(one_pixel(PNG_COLOR_TYPE_RGB, bytes({1, 2, 3})));
  // This is the last byte of IHDR's CRC. Flipping one bit spoils the checksum and leaves the
  // header fields as they were.
  bad_crc[8 + 25 - 1] ^= 1;
  // A valid 16,384 x 16,384 header with no room for its pixels.
  png_fixture big = one_pixel(PNG_COLOR_TYPE_RGB_ALPHA, std::string(4 * 16384, '\0'));
  // The height stays 1 here so that the single row satisfies the writer. It is raised in the
  // finished bytes instead.
  big.width = 16384;
  std::string huge = write_png_fixture(big);
  // The height follows the signature (8), the chunk's length and type (8) and the width (4), at
  // offset 20.
  huge.replace(8 + 8 + 4, 4, bytes({0, 0, 0x40, 0}));  // height 16,384
  // A chunk's CRC covers its type and data but not its length, hence the start at 12. Without a
  // matching CRC the file would be refused for its checksum and its size would go untested.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 4 + 13);
  huge.replace(8 + 8 + 13, 4, bytes({unsigned(crc >> 24), unsigned(crc >> 16), unsigned(crc >> 8), unsigned(crc)}));
  // A text chunk claiming 2 GiB after a valid header: refused before
  // anything of that size is allocated.
  std::string endless_text = write_png_fixture(one_pixel(PNG_COLOR_TYPE_RGB_ALPHA, bytes({1, 2, 3, 4})));
  endless_text.resize(8 + 25);
  endless_text += bytes({0x7f, 0xff, 0xff, 0xff}) + "iTXt";
  // "GIF89a" departs from the PNG signature, while "\x89PN" matches it as far as it goes and so
  // counts as a damaged PNG rather than as another format.
  const struct {
    std::string input;
    std::string failure;
  } cases[] = {
      {"GIF89a", "data_error: Not a png."},
      {"\x89PN", "data_error: Png error."},
      {header_only, "data_error: Png error."},
      {bad_crc, "data_error: Png error."},
      {huge, "data_error: Png error."},
      {endless_text, "data_error: Png error."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.failure, failure_of([&] { decode_png(c.input); })) << c.input.size();
    // Reading the properties alone must fail in the same way, even where only the pixels are
    // missing or too large.
    EXPECT_EQ(c.failure, failure_of([&] { decode_png_properties(c.input); })) << c.input.size();
  }
  // A width of 0 with a height of 3 is not the default array that encodes to an empty string. PNG
  // has no zero dimensions, so it is refused.
  EXPECT_EQ("data_error: Png error.", failure_of([] { encode_png(pixel_array(0, 0, 0, 3), {}); }));
}

// Sheets of one colour, as a modder's blank tile sheet or mask, pack their
// rows about as tightly as deflate allows: their cells take more than
// deflate's ratio of the file, though the packed rows do not.
TEST(Png, BlankSheetsDecode) {
  // `bit_depth` serves as bits per pixel, so the colour type must have one channel. Rows round up
  // to whole bytes: 1,000,000 pixels of 1 bit take 125,000 bytes.
  const auto sheet = [](png_uint_32 width, png_uint_32 height, int bit_depth, int color_type, char row_byte) {
    png_fixture f;
    f.width = width;
    f.height = height;
    f.bit_depth = bit_depth;
    f.color_type = color_type;
    f.rows.assign(height, std::string((width * static_cast<png_uint_32>(bit_depth) + 7) / 8, row_byte));
    return f;
  };
  png_fixture palette = sheet(640, 480, 8, PNG_COLOR_TYPE_PALETTE, '\0');
  palette.palette = {{40, 50, 60}};
  const struct {
    const char* name;
    png_fixture fixture;
    unsigned int cell;
  } cases[] = {
      {"palette 640 x 480", palette, 0x0028323c},
      {"grey 640 x 480", sheet(640, 480, 8, PNG_COLOR_TYPE_GRAY, '\0'), 0x00000000},
      {"1-bit mask 1024 x 1024", sheet(1024, 1024, 1, PNG_COLOR_TYPE_GRAY, '\xff'), 0x00ffffff},
      // libpng's rows in its work take 4 bytes a pixel too.
      {"1-bit strip 1,000,000 x 2", sheet(1000000, 2, 1, PNG_COLOR_TYPE_GRAY, '\xff'), 0x00ffffff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write_png_fixture(c.fixture);
    // Makes sure the case still tests something: a limit of 1032 times the file size, applied to
    // the cells, would refuse it. For 640 x 480 the cells take 1,228,800 bytes, so the file must
    // stay below 1,191.
    EXPECT_GT(std::uint64_t{4} * c.fixture.width * c.fixture.height, 1032 * file.size());
    const pixel_array a = decode_png(file);
    EXPECT_EQ(a.width(), static_cast<int>(c.fixture.width));
    EXPECT_EQ(a.height(), static_cast<int>(c.fixture.height));
    EXPECT_EQ(std::count(a.cells().begin(), a.cells().end(), c.cell), static_cast<std::ptrdiff_t>(a.cells().size()));
  }
}

// 16,384 x 16,384 pixels of one bit pack into some 33 KB but would decode
// to 1 GiB: refused before the pixels are allocated.
TEST(Png, AOneBitBombIsRefusedBeforeItsPixels) {
  // Built ahead of the memory-bound block, because the fixture's own rows already take 32 MiB.
  const std::string file = [] {
    png_fixture bomb;
    bomb.width = bomb.height = 16384;
    bomb.bit_depth = 1;
    bomb.color_type = PNG_COLOR_TYPE_GRAY;
    bomb.rows.assign(16384, std::string(16384 / 8, '\0'));
    return write_png_fixture(bomb);
  }();
  ASSERT_LT(file.size(), std::size_t{1} << 20);
  CORVANE_EXPECT_WITHIN_MEMORY(256, {
    EXPECT_EQ("data_error: Png error.", failure_of([&] { decode_png(file); }));
  });
}

TEST(Png, TextChunksDecodeToUtf8) {
  png_fixture f = one_pixel(PNG_COLOR_TYPE_GRAY, bytes({0}));
  // Latin-1 e9 must become the UTF-8 pair c3 a9, a repeated key keeps its last text, and an empty
  // text still yields an entry.
  f.text = {{"Title", "\xe9"}, {"Plain", "abc"}, {"Twice", "first"}, {"Twice", "second"}, {"Empty", ""}};
  for (bool compressed : {false, true}) {
    f.compress_text = compressed;
    const image_properties p = decode_png_properties(write_png_fixture(f));
    EXPECT_EQ((boost::container::flat_map<std::string, std::string>{
                  {"Empty", ""}, {"Plain", "abc"}, {"Title", "\xc3\xa9"}, {"Twice", "second"}}),
              p.text)
        << (compressed ? "zTXt" : "tEXt");
    EXPECT_TRUE(p.modification_time.is_not_a_date_time());
  }
}

// The chunk types of a PNG file in order, with the data of each.
std::vector<std::pair<std::string, std::string>> chunks(const std::string& file) {
  std::vector<std::pair<std::string, std::string>> result;
  // Starts after the 8-byte signature. Length, type and CRC take 12 bytes around the data, so that
  // is the smallest chunk and the fixed part of each step. The CRC is skipped unchecked.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    // The casts keep bytes from 0x80 up from being sign-extended where char is signed.
    const auto length = std::size_t(static_cast<unsigned char>(file[at])) << 24 |
                        std::size_t(static_cast<unsigned char>(file[at + 1])) << 16 |
                        std::size_t(static_cast<unsigned char>(file[at + 2])) << 8 |
                        std::size_t(static_cast<unsigned char>(file[at + 3]));
    result.emplace_back(file.substr(at + 4, 4), file.substr(at + 8, length));
    at += 12 + length;
  }
  return result;
}

TEST(Png, PropertiesRoundTripAsITXtAndTIme) {
  image_properties p;
  p.width = 99;  // ignored: the array gives the size
  p.text = {{"Title", "x"}, {"Comment", "caf\xc3\xa9"}};
  // tIME holds whole seconds, so the .789 is expected to be lost on the way back.
  p.modification_time = boost::posix_time::time_from_string("2001-02-03 04:05:06.789");
  const std::string file = encode_png(pixel_array(0, 0, 2, 1), p);

  std::vector<std::string> itxt;
  std::string time;
  for (const auto& [type, data] : chunks(file)) {
    if (type == "iTXt") itxt.push_back(data);
    if (type == "tIME") time = data;
  }
  // The map sorts by key, so Comment precedes Title. The five zeros are the keyword's end, the
  // compression flag and method, and the ends of an empty language tag and translated keyword. The
  // literals contain zeros, hence the explicit lengths 17 and 11.
  EXPECT_EQ((std::vector<std::string>{std::string("Comment\0\0\0\0\0caf\xc3\xa9", 17), std::string("Title\0\0\0\0\0x", 11)}),
            itxt);
  // The year is stored big-endian in two bytes: 0x07d1 is 2001.
  EXPECT_EQ(bytes({0x07, 0xd1, 2, 3, 4, 5, 6}), time);

  const image_properties back = decode_png_properties(file);
  EXPECT_EQ(2u, back.width);
  EXPECT_EQ(1u, back.height);
  EXPECT_EQ(p.text, back.text);
  EXPECT_EQ(boost::posix_time::time_from_string("2001-02-03 04:05:06"), back.modification_time);
}

TEST(Png, MissingTimeWritesNow) {
  using boost::posix_time::second_clock;
  // Read in whole seconds, as tIME stores them. A finer clock could put `before` later than the
  // time in the file.
  const auto before = second_clock::universal_time();
  const image_properties back = decode_png_properties(encode_png(pixel_array(0, 0, 1, 1), {}));
  const auto after = second_clock::universal_time();
  EXPECT_LE(before, back.modification_time);
  EXPECT_GE(after, back.modification_time);
}

TEST(Png, TimeOfDayAddsUpButDatesAreChecked) {
  png_fixture f = one_pixel(PNG_COLOR_TYPE_GRAY, bytes({0}));
  // Second 60 is legal in tIME for leap seconds. The time of day is added to the date as a
  // duration, so it carries into 1 February.
  f.time = png_time{2020, 1, 31, 23, 59, 60};
  EXPECT_EQ(boost::posix_time::time_from_string("2020-02-01 00:00:00"),
            decode_png_properties(write_png_fixture(f)).modification_time);
  // An impossible date surfaces as Boost's own exception, not as the data_error used for damaged
  // files.
  f.time = png_time{2020, 2, 30, 0, 0, 0};
  EXPECT_THROW(decode_png_properties(write_png_fixture(f)), boost::gregorian::bad_day_of_month);
  // Boost's calendar begins in 1400, so this is the nearest year below its range.
  f.time = png_time{1399, 1, 1, 0, 0, 0};
  EXPECT_THROW(decode_png_properties(write_png_fixture(f)), boost::gregorian::bad_year);
}

}  // namespace
}  // namespace corvane
