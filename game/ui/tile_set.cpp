/*
 * Reads a tile set file into raw picture words and numbered tiles, and answers look-ups on them.
 * The parser checks each count against the bytes left before it allocates, so a damaged file
 * leaves a smaller set that still holds together. Pictures become bitmaps only when image first
 * asks for them, through picture_at. Tiles point back to their set for those pictures, so the set
 * must outlive their use.
 */
#include "game/ui/tile_set.hpp"

#include <algorithm>
#include <stdexcept>

#include <boost/make_shared.hpp>

#include "game/ui/resource_archive.hpp"
#include "util/bin_istream.hpp"
#include "util/exception.hpp"
#include "util/image/multi_array.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

std::string tileset_file_name(const std::string& name) { return "tilesets/" + name + ".vantrel_tileset"; }

// The old layout stores RGBA words with the opacity in the low byte.
quorvellis::color color_of_old_word(std::uint32_t p) { return (~p << 24) | (p >> 8); }

// A word with its top bit set comes out negative (0xffffffff is -1), which is what the sign checks
// in parse catch.
std::int32_t read_i32(bin_istream& in) { return static_cast<std::int32_t>(in.read_u32()); }

std::uint32_t little_endian_word(const char* p) {
  // Without the step through unsigned char, a byte such as 0x80 could widen to 0xffffff80 and
  // overwrite the higher bytes. The bytes 01 02 03 04 give 0x04030201.
  const auto byte = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

}  // namespace

Tile::Tile(const TileSet& set, std::vector<std::uint16_t> frames, int flags)
    : set_(&set), frames_(std::move(frames)), flags_(flags) {}

int Tile::opacity_at(int px, int py, unsigned frame) const {
  // entry_at divides by the frame count, so a tile without frames must leave before it.
  if (frames_.empty()) return 0;
  // The mask drops the turning bits: entry 0x2003 means picture 3, and (px, py) count in the
  // picture as stored, not as mirrored or transposed.
  const int image = entry_at(frame) & frame_picture_mask;
  const quorvellis::bitmap& picture = set_->image(image);
  if (px < 0 || py < 0 || px >= picture.size().x || py >= picture.size().y) return 0;
  return 255 - static_cast<int>(picture.pixel(px, py) >> 24);
}

TileSet::TileSet(std::string name) : name_(std::move(name)) {
  // Maps, scripts and savegames name sets: none may reach another folder.
  // The empty name is what an object without a picture names.
  if (!name_.empty() && !is_plain_name(name_)) {
    log_format(log_error, "%s.", refused_name_message("Tile set", name_));
    return;
  }
  std::string bytes;
  if (read_resource(tileset_file_name(name_), bytes)) parse(bytes);
}

// The name serves only for messages here and is not checked, since the bytes come from the caller.
TileSet::TileSet(std::string name, const std::string& file_bytes) : name_(std::move(name)) { parse(file_bytes); }

// What is read whole is kept: the header once both sizes are valid, each
// picture and each tile record once all its bytes are there.
void TileSet::parse(const std::string& file_bytes) {
  bin_istream in(file_bytes, tileset_file_name(name_));
  try {
    // A first word of 0 or less marks the old layout, which differs in three ways: the order of
    // the colour bytes, tiles numbered by position, and no flags byte after the frames.
    old_layout_ = read_i32(in) <= 0;
    const std::int32_t width = read_i32(in);
    const std::int32_t height = read_i32(in);
    // Checked before the members are set, so they stay non-negative. The product below then fits
    // in 64 bits, as both factors are under 2^31.
    if (width < 0 || height < 0) in.fail("negative tile size");
    tile_width_ = width;
    tile_height_ = height;
    const std::uint64_t picture_words = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::int32_t picture_count = read_i32(in);
    if (picture_count < 0) in.fail("negative picture count");
    // A picture without pixels takes no bytes, so nothing would bound their
    // number; such a set could draw nothing anyway.
    if (picture_words == 0 && picture_count > 0) in.fail("pictures without pixels");
    // Dividing the bytes left avoids multiplying an unchecked count. With 32 x 32 pictures (1024
    // words) and 10000 bytes left, 2500 words hold 2 whole pictures, whatever larger count the
    // file states.
    const std::uint64_t whole =
        picture_words == 0 ? 0
                           : std::min<std::uint64_t>(static_cast<std::uint64_t>(picture_count),
                                                     in.remaining() / 4 / picture_words);
    picture_words_ = std::string(in.read(static_cast<std::size_t>(whole * picture_words * 4)));
    // Set together with the words and before the failure below, so that each number image accepts
    // has its words in the buffer.
    picture_count_ = static_cast<int>(whole);
    if (whole < static_cast<std::uint64_t>(picture_count)) in.fail("picture beyond the data");
    // Every record takes at least 4 bytes, so the loop ends with the data.
    const std::int32_t tile_count = read_i32(in);
    if (tile_count < 0) in.fail("negative tile count");
    for (std::int32_t j = 0; j < tile_count; ++j) {
      const std::uint32_t number = old_layout_ ? static_cast<std::uint32_t>(j) : in.read_u16();
      const std::int32_t frame_count = read_i32(in);
      // Tested before the vector is allocated, so a false count cannot claim more memory than the
      // file could fill; each entry takes 2 bytes.
      if (frame_count < 0 || static_cast<std::uint32_t>(frame_count) > in.remaining() / 2)
        in.fail("frames beyond the data");
      std::vector<std::uint16_t> frames(static_cast<std::size_t>(frame_count));
      for (std::uint16_t& entry : frames) entry = in.read_u16();
      const int flags = old_layout_ ? 0 : in.read_u8();
      // Slots skipped over become empty handles: if the first record has number 7, there are 8
      // slots and 0 to 6 are empty. A number that comes twice keeps the later tile.
      if (number >= tiles.size()) tiles.resize(number + 1);
      tiles[number] = boost::make_shared<Tile>(*this, std::move(frames), flags);
    }
  } catch (const parse_error&) {
    // Any parse_error ends here, a negative size as well as missing bytes, and the constructor
    // still completes with what was kept.
    log_format(log_error, "Truncated tile set file '%s'.", tileset_file_name(name_));
  }
}

const quorvellis::bitmap& TileSet::image(int image) const {
  static const quorvellis::bitmap none;
  if (image < 1 || image > image_count()) return none;
  return picture_at(static_cast<std::size_t>(image) - 1).plain;
}

// The caller must have checked index against picture_count_, as image does. Later insertions into
// an unordered_map do not move its elements, so references handed out earlier stay valid.
TileSet::picture& TileSet::picture_at(std::size_t index) const {
  if (const auto made = images.find(index); made != images.end()) return made->second;
  const std::size_t size = static_cast<std::size_t>(tile_width_) * static_cast<std::size_t>(tile_height_) * 4;
  // Pictures lie one after another at a fixed size: at 16 x 16 each takes 1024 bytes, so index 2
  // starts at byte 2048.
  const char* words = picture_words_.data() + index * size;
  pixel_array pixels(0, 0, tile_width_, tile_height_);
  for (int y = 0; y < tile_height_; ++y)
    for (int x = 0; x < tile_width_; ++x, words += 4) {
      const std::uint32_t word = little_endian_word(words);
      // The old word 0x112233ff, fully opaque, becomes 0x00112233, because the new top byte holds
      // transparency.
      pixels(x, y) = old_layout_ ? color_of_old_word(word) : word;
    }
  return images.emplace(index, picture{quorvellis::bitmap(pixels), {}}).first->second;
}

const boost::shared_ptr<Tile>& TileSet::tile(int index) const {
  if (index < 0 || index >= tile_slots()) {
    log_format(log_error, "Attempted to access out-of-bounds tile: %s:%d", name_, index);
    throw std::out_of_range("tile index " + std::to_string(index) + " outside tile set '" + name_ + "'");
  }
  const boost::shared_ptr<Tile>& found = tiles[static_cast<std::size_t>(index)];
  if (!found) log_format(log_error, "Attempted to access missing tile: %s:%d", name_, index);
  return found;
}

bool TileSet::drawable_slot(int index) const {
  if (index >= 0 && index < tile_slots()) return true;
  // Asked for every frame: reported once, then skipped in silence.
  if (reported_out_of_bounds.insert(index).second)
    log_format(log_error, "Attempted to access out-of-bounds tile: %s:%d", name_, index);
  return false;
}

// The slot check comes first so that tile cannot throw here; an empty slot passes it and gives
// null.
const Tile* TileSet::drawn_tile(int index) const { return drawable_slot(index) ? tile(index).get() : nullptr; }

boost::shared_ptr<Tile> tileset_handle::tile(int index) {
  // The handle shares ownership of the set, so it keeps using the same one even after the cache is
  // cleared.
  if (!set) set = get_tileset(name);
  return set->tile(index);
}

}  // namespace corvane::vantrel
