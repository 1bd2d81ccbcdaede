/*
 * Collects pictures and tile records in memory, then writes them in one pass in either of two
 * layouts, chosen by whether the version is above 0. Picture sizes and number ranges are checked
 * as items are added, so bytes itself validates nothing.
 */
#include "tools/content/tile_set_writer.hpp"

#include <sstream>
#include <stdexcept>

#include "util/binary_io.hpp"

namespace corvane::content {

namespace {

// The old layout's RGBA word of a game colour.
std::uint32_t old_word_of(std::uint32_t color) { return color << 8 | (~color >> 24 & 0xff); }

}  // namespace

tile_set_file::tile_set_file(int tile_width, int tile_height, int version)
    : version(version), width(tile_width), height(tile_height) {
  if (tile_width < 0 || tile_height < 0) throw std::invalid_argument("negative tile size");
}

int tile_set_file::add_picture(std::vector<std::uint32_t> pixels) {
  // Widened before multiplying, so large sizes do not overflow int.
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("picture of the wrong size");
  if (pictures.size() >= max_pictures) throw std::invalid_argument("more than 8191 pictures in a tile set");
  pictures.push_back(std::move(pixels));
  // The size after the push is a number from 1, leaving 0 free for blank.
  return static_cast<int>(pictures.size());
}

int tile_set_file::add_filled_picture(std::uint32_t color) {
  return add_picture(std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, color));
}

void tile_set_file::add_tile(int number, std::vector<std::uint16_t> frames, std::uint8_t flags) {
  if (number < 0 || number > 0xffff) throw std::invalid_argument("tile number outside 0..65535");
  // Records keep the order of the calls, and repeated numbers are not merged.
  tiles.push_back({static_cast<std::uint16_t>(number), std::move(frames), flags});
}

std::string tile_set_file::bytes() const {
  const bool old_layout = version <= 0;
  std::ostringstream out;
  write_binary(out, std::int32_t{version});
  write_binary(out, std::int32_t{width});
  write_binary(out, std::int32_t{height});
  write_binary(out, static_cast<std::int32_t>(pictures.size()));
  // For the old layout opaque red 0x00ff0000 becomes 0xff0000ff: the colour moves up a byte and
  // the inverted transparency fills the low one.
  for (const auto& picture : pictures)
    for (const std::uint32_t pixel : picture) write_binary(out, old_layout ? old_word_of(pixel) : pixel);
  write_binary(out, static_cast<std::int32_t>(tiles.size()));
  for (const tile_record& tile : tiles) {
    if (!old_layout) write_binary(out, tile.number);
    write_binary(out, static_cast<std::int32_t>(tile.frames.size()));
    for (const std::uint16_t entry : tile.frames) write_binary(out, entry);
    if (!old_layout) write_binary(out, tile.flags);
  }
  return out.str();
}

}  // namespace corvane::content
