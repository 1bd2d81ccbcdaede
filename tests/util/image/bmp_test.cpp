/*
 * Checks the BMP decoder against files from three sources: bytes laid out by `bmp_file`, the
 * project's own encoder and SDL's writer. A test fills in a `bmp_fields`, `bmp_file` turns it into
 * a file with a matching pixel offset, and the decoded cells are compared as 0x00RRGGBB values in
 * top-down order. Tests often copy an earlier `bmp_fields` and change a few members, so a change
 * to the first one carries over to its copies.
 */
#include "util/image/bmp.hpp"

#include <SDL.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "image_test_support.hpp"

namespace corvane {
namespace {

using test::bytes_builder;
using test::failure_of;

// The fields of a BMP file that matter to the decoder, with a 40-byte
// information header unless `header_size` says otherwise.
struct bmp_fields {
  std::int32_t width = 1;
  // A negative height means that the top row is stored first.
  std::int32_t height = 1;
  unsigned bits = 24;
  std::uint32_t compression = 0;
  // At 8 bits, 0 stands for the full 256 entries.
  std::uint32_t colours_used = 0;
  std::uint32_t header_size = 40;
  std::string after_header;  // masks, palette
  std::string pixels;  // stored straight after `after_header`
};

// The pixel offset is the 14-byte file header plus the information header and `after_header`, so
// 54 for a plain 40-byte header. The file size field stays 0, so the decoder must not depend on
// it. `pixels` is appended as given: the caller supplies the row padding.
std::string bmp_file(const bmp_fields& f) {
  bytes_builder b;
  const std::uint32_t offset = 14 + f.header_size + std::uint32_t(f.after_header.size());
  b.text("BM").u32(0).u32(0).u32(offset).u32(f.header_size);
  if (f.header_size == 12) {
    // The 12-byte header has 16-bit sides and neither compression nor a colour count: 4 + 2 + 2 +
    // 2 + 2 bytes.
    b.u16(f.width).u16(f.height).u16(1).u16(f.bits);
  } else {
    b.u32(std::uint32_t(f.width)).u32(std::uint32_t(f.height)).u16(1).u16(f.bits).u32(f.compression);
    // The 12 zeros cover the image size and both resolutions, which puts the colour count 32 bytes
    // into the header.
    b.zeros(12).u32(f.colours_used).u32(0);
    if (f.header_size > 40) b.zeros(f.header_size - 40);
  }
  b.text(f.after_header);
  return b.str() + f.pixels;
}

std::string bytes(std::initializer_list<unsigned> values) {
  bytes_builder b;
  for (unsigned v : values) b.u8(v);
  return b.str();
}

TEST(Bmp, RowOrderFollowsTheHeightSign) {
  bmp_fields f;
  f.width = 2;
  f.height = 2;
  // Two 3-byte pixels take 6 bytes and are padded to 8. With a positive height the first stored
  // row is the bottom one, so bytes 1, 2, 3 become 0x030201 in the third cell, the start of the
  // second row.
  f.pixels = bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
  const pixel_array bottom_up = decode_bmp(bmp_file(f));
  EXPECT_EQ((std::vector<unsigned int>{0x090807, 0x0c0b0a, 0x030201, 0x060504}), bottom_up.cells());
  f.height = -2;
  const pixel_array top_down = decode_bmp(bmp_file(f));
  EXPECT_EQ((std::vector<unsigned int>{0x030201, 0x060504, 0x090807, 0x0c0b0a}), top_down.cells());
}

TEST(Bmp, RowsArePaddedToFourBytes) {
  bmp_fields f;
  f.width = 3;
  f.pixels = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xee, 0xee, 0xee});
  EXPECT_EQ((std::vector<unsigned int>{0x030201, 0x060504, 0x090807}), decode_bmp(bmp_file(f)).cells());

  bmp_fields indexed;
  indexed.width = 1;
  indexed.height = 2;
  indexed.bits = 8;
  indexed.colours_used = 2;
  indexed.after_header = bytes({1, 1, 1, 0, 2, 2, 2, 0});
  // The bottom row comes first here too: index 1 gives 0x020202 in the second cell, and the final
  // index 0 gives 0x010101 in the first.
  indexed.pixels = bytes({1, 9, 9, 9, 0});  // the last row's padding may be missing
  EXPECT_EQ((std::vector<unsigned int>{0x010101, 0x020202}), decode_bmp(bmp_file(indexed)).cells());
}

TEST(Bmp, SixteenBitsArePackedFiveFiveFiveOrMasked) {
  bmp_fields packed;
  packed.width = 2;
  packed.bits = 16;
  // Read little-endian, 0x7fff has all three five-bit channels at 31, which widens to 0xff, and
  // 0x001f is full blue alone.
  packed.pixels = bytes({0xff, 0x7f, 0x1f, 0x00});
  EXPECT_EQ((std::vector<unsigned int>{0x00ffffff, 0x000000ff}), decode_bmp(bmp_file(packed)).cells());

  bmp_fields masked = packed;
  masked.compression = 3;
  // The masks give green six bits, so 0x07e0 is full green and 0xf800 full red. Read as 5-5-5,
  // both pixels would decode differently.
  masked.after_header = bytes_builder().u32(0xf800).u32(0x07e0).u32(0x001f).str();
  masked.pixels = bytes({0xe0, 0x07, 0x00, 0xf8});
  EXPECT_EQ((std::vector<unsigned int>{0x0000ff00, 0x00ff0000}), decode_bmp(bmp_file(masked)).cells());
}

TEST(Bmp, ThirtyTwoBitsDecodeOpaque) {
  bmp_fields f;
  f.bits = 32;
  // The top byte 0x80 must be dropped, since a cell's top byte is transparency and 0 there means
  // opaque.
  f.pixels = bytes_builder().u32(0x80ff0000).str();
  EXPECT_EQ(0x00ff0000u, decode_bmp(bmp_file(f))(0, 0));
}

TEST(Bmp, Palettes) {
  bmp_fields f;
  f.bits = 8;
  std::string palette(256 * 4, '\0');
  // Entries are stored as blue, green, red and a spare byte, so entry 5 reads as 0x00302010. The
  // others stay black, which exposes a lookup at the wrong position.
  palette.replace(5 * 4, 4, bytes({0x10, 0x20, 0x30, 0x00}));
  f.after_header = palette;
  f.pixels = bytes({5, 0, 0, 0});
  EXPECT_EQ(0x00302010u, decode_bmp(bmp_file(f))(0, 0)) << "colours used 0 means 256 entries";

  bmp_fields core = f;
  core.header_size = 12;
  std::string core_palette(256 * 3, '\0');
  core_palette.replace(5 * 3, 3, bytes({0x10, 0x20, 0x30}));
  core.after_header = core_palette;
  EXPECT_EQ(0x00302010u, decode_bmp(bmp_file(core))(0, 0)) << "three-byte entries from position 26";

  // A palette after a longer header starts at the header's end, not at 54.
  bmp_fields v4 = f;
  v4.header_size = 108;
  EXPECT_EQ(0x00302010u, decode_bmp(bmp_file(v4))(0, 0));

  // After a 40-byte header with bit fields the palette follows the masks.
  bmp_fields after_masks = f;
  after_masks.bits = 32;
  after_masks.compression = 3;
  after_masks.colours_used = 1;
  // Three masks and one palette entry put the pixel at 54 + 12 + 4 = 70. A decoder that took the
  // pixels to follow the masks would return 0x00aabbcc.
  after_masks.after_header = bytes_builder().u32(0xff0000).u32(0xff00).u32(0xff).u32(0x00aabbcc).str();
  after_masks.pixels = bytes_builder().u32(0x00010203).str();
  EXPECT_EQ(0x00010203u, decode_bmp(bmp_file(after_masks))(0, 0));

  // Only 256 entries are kept; an index past the stored entries is black.
  bmp_fields few = f;
  // Four bytes for each of this many entries does not fit in 32 bits, and the file holds just 256
  // of them.
  few.colours_used = 0x7fffffff;
  few.after_header = palette;
  few.pixels = bytes({5, 0, 0, 0});
  EXPECT_EQ(0x00302010u, decode_bmp(bmp_file(few))(0, 0));
  bmp_fields short_palette = f;
  short_palette.colours_used = 1;
  // The one stored entry is white, so clamping index 7 to the last entry would give white instead
  // of the expected black.
  short_palette.after_header = bytes({0xff, 0xff, 0xff, 0});
  short_palette.pixels = bytes({7, 0, 0, 0});
  EXPECT_EQ(0u, decode_bmp(bmp_file(short_palette))(0, 0));
}

TEST(Bmp, UndecodedDepthsGiveZeroCells) {
  bmp_fields f;
  f.width = 4;
  f.bits = 4;
  // The palette is filled with 0x7f so that looking up an index would give a non-zero cell.
  f.after_header = std::string(16 * 4, '\x7f');
  f.pixels = bytes({0x12, 0x34, 0, 0});
  const pixel_array a = decode_bmp(bmp_file(f));
  EXPECT_EQ(std::vector<unsigned int>(4, 0), a.cells());
}

TEST(Bmp, RefusesBadFiles) {
  bmp_fields rle;
  rle.compression = 1;
  bmp_fields far_fields;
  far_fields.pixels = bytes({1, 2, 3, 0});
  std::string far = bmp_file(far_fields);
  // Bytes 10 to 13 hold the pixel offset. The file has 58 bytes, so 59 points one past its end.
  far.replace(10, 4, bytes_builder().u32(std::uint32_t(far.size() + 1)).str());
  bmp_fields huge;
  // The 400 million cells are within the array limit, so the refusal has to come from the missing
  // 10,000 bytes per row.
  huge.width = 20000;
  huge.height = 20000;
  huge.bits = 4;  // even undecoded pixels must be stored
  const struct {
    std::string bytes;
    std::string failure;
  } cases[] = {
      {"", "Read past end of stream."},
      {"XM", "Missing bmp file marker."},
      {"BX", "Missing bmp file marker."},
      {"B", "Read past end of stream."},
      {bmp_file(rle), "Compressed BMP files not supported."},
      {far, "Seek past end of stream."},
      {bmp_file(huge), "Read past end of stream."},
  };
  for (const auto& c : cases) EXPECT_EQ("parse_error: " + c.failure, failure_of([&] { decode_bmp(c.bytes); }));

  bmp_fields negative;
  negative.width = -1;
  EXPECT_THROW(decode_bmp(bmp_file(negative)), std::length_error);
  bmp_fields lowest;
  lowest.width = 0;
  // The magnitude of this height, 2^31, does not fit in an int, so it cannot simply be negated.
  // With width 0 the cell count would be 0, so a check of the count alone would miss it.
  lowest.height = INT32_MIN;
  EXPECT_THROW(decode_bmp(bmp_file(lowest)), std::length_error);
}

TEST(Bmp, EncoderWritesAFileTheDecoderReads) {
  pixel_array a(3, 4, 6, 6);
  a.cells() = {0x00010203, 0x00ffffff, 0x00000000, 0x00a0b0c0, 0x00102030, 0x00405060};
  const std::string file = encode_bmp(a);
  // The encoder writes four bytes per cell after 14 + 40 bytes of headers, so rows need no
  // padding.
  EXPECT_EQ(54u + 6 * 4, file.size());
  EXPECT_EQ("BM", file.substr(0, 2));
  pixel_array expected(0, 0, 3, 2);
  expected.cells() = a.cells();
  EXPECT_EQ(expected, decode_bmp(file));
  EXPECT_EQ(pixel_array(), decode_bmp(encode_bmp(pixel_array())));
}

// SDL's own writer is an independent producer of BMP files.
std::string save_with_sdl(SDL_Surface* surface) {
  // 64 KiB is ample for these 5 x 3 surfaces, even with a 1,024-byte palette.
  std::vector<char> buffer(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  EXPECT_EQ(0, SDL_SaveBMP_RW(surface, rw, 0));
  // The stream position after saving is the file's length. It has to be read before the stream is
  // closed, and the 0 passed above keeps SDL from closing it.
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  return std::string(buffer.data(), static_cast<std::size_t>(size));
}

TEST(Bmp, DecodesFilesWrittenBySdl) {
  constexpr int width = 5, height = 3;
  for (Uint32 format : {SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_INDEX8}) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format), SDL_FreeSurface);
    ASSERT_TRUE(surface) << SDL_GetError();
    // Of the three formats only INDEX8 has a palette; for the others this pointer is null.
    if (surface->format->palette) {
      std::vector<SDL_Color> colours(256);
      for (int i = 0; i < 256; ++i)
        colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 7), 255};
      SDL_SetPaletteColors(surface->format->palette, colours.data(), 0, 256);
    }
    pixel_array expected(0, 0, width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Uint8 r = Uint8(40 * x + y), g = Uint8(200 - 30 * y), b = Uint8(17 * x * y);
        const Uint32 pixel = SDL_MapRGBA(surface->format, r, g, b, 128);
        Uint8 rr, gg, bb;
        // On the indexed surface SDL_MapRGBA picks the closest palette entry, so the colour is
        // read back to learn what was really stored. The alpha of 128 is left out of the expected
        // cell.
        SDL_GetRGB(pixel, surface->format, &rr, &gg, &bb);
        expected(x, y) = Uint32(rr) << 16 | Uint32(gg) << 8 | bb;
        // SDL may pad its rows, so they are stepped by `pitch` and not by width times pixel size.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        const int bpp = surface->format->BytesPerPixel;
        SDL_memcpy(row + x * bpp, &pixel, static_cast<std::size_t>(bpp));
      }
    EXPECT_EQ(expected, decode_bmp(save_with_sdl(surface.get()))) << SDL_GetPixelFormatName(format);
  }
}

}  // namespace
}  // namespace corvane
