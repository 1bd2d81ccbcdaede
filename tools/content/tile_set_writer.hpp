// The ".vantrel_tileset" file: equally sized pictures, then numbered tiles
// of 16-bit frame entries (picture number in bits 0-12, 1-based, 0 blank;
// bit 13 mirror x, 14 mirror y, 15 transpose). All little-endian:
//   int32 version (above 0: the current layout; 0 or below: the old one),
//   int32 tile width, int32 tile height, int32 picture count,
//   the pictures' pixels row by row as uint32 each,
//   int32 tile count, then per tile: [uint16 number], int32 frame count,
//   the frames as uint16, [uint8 flags]
// where the bracketed fields exist only in the current layout. The old
// layout numbers the tiles in order and stores RGBA words (opacity in the
// low byte); the current one stores the game's colours, 0xTTRRGGBB with TT
// the transparency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::content {

class tile_set_file {
 public:
  // Pictures of width x height pixels; negative sizes throw
  // std::invalid_argument.
  tile_set_file(int tile_width, int tile_height, int version = 1);

  // Pixels row by row in the game's colours (0xTTRRGGBB, TT transparency,
  // premultiplied); the count must be width x height (std::invalid_argument
  // otherwise). Returns the picture's number, from 1. Frame entries hold
  // 13 bits of picture number: the 8,192nd picture throws
  // std::invalid_argument.
  int add_picture(std::vector<std::uint32_t> pixels);
  // A picture of one colour.
  int add_filled_picture(std::uint32_t color);
  // In the old layout the number is the record's position and `number` and
  // `flags` are not written.
  void add_tile(int number, std::vector<std::uint16_t> frames, std::uint8_t flags = 0);

  // The whole file.
  std::string bytes() const;

  int tile_width() const { return width; }
  int tile_height() const { return height; }
  int picture_count() const { return static_cast<int>(pictures.size()); }

  static constexpr int max_pictures = 0x1fff;

 private:
  struct tile_record {
    std::uint16_t number;
    std::vector<std::uint16_t> frames;
    std::uint8_t flags;
  };

  int version;
  int width;
  int height;
  std::vector<std::vector<std::uint32_t>> pictures;
  std::vector<tile_record> tiles;
};

}  // namespace corvane::content
