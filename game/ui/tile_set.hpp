// Tile sets: named files of equally sized pictures and of the tiles
// (animation frame sequences) built from them, loaded once per name and
// drawn with the game's draw flags (game/ui/tile_draw_flags.hpp).
//
// Every draw form ends in TileSet::draw_image. Forms "in pixels" convert
// each coordinate v to 24.8 as (v & 0xffffff) << 8 in unsigned arithmetic
// (so -1 gives -256); every form takes only the low byte of alpha.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/ui/tile_draw_flags.hpp"
#include "quorvellis/bitmap.hpp"

namespace corvane::vantrel {

class TileSet;

// Bits of a frame entry: the picture number (1-based; 0 is a blank frame)
// and how the picture is turned.
inline constexpr std::uint16_t frame_picture_mask = 0x1fff;
inline constexpr std::uint16_t frame_mirror_x = 0x2000;
inline constexpr std::uint16_t frame_mirror_y = 0x4000;
inline constexpr std::uint16_t frame_transpose = 0x8000;

// One numbered entry of a set. Its set outlives every use through the
// cache; the tile does not keep it alive, so that the shutdown hook can
// release the pictures while tile references still hold tiles.
class Tile {
 public:
  Tile(const TileSet& set, std::vector<std::uint16_t> frames, int flags);

  int frame_count() const { return static_cast<int>(frames_.size()); }
  const std::vector<std::uint16_t>& frames() const { return frames_; }
  // The byte stored beside the frames (0 in the old layout).
  int flags() const { return flags_; }
  const TileSet& set() const { return *set_; }

  // 255 minus the transparency byte of pixel (px, py) of the frame's
  // picture (frame taken unsigned, modulo the frame count); 0 outside the
  // tile, for a blank frame, a picture the set lacks or a tile without
  // frames. Callers test bit 0x80.
  int opacity_at(int px, int py, unsigned frame) const;

  // Part (sx, sy, sw, sh) of the frame with its corner (sx, sy) at (x, y);
  // all six in 24.8. A tile without frames draws nothing.
  void draw(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha) const;
  // The same part stretched onto (x, y, width, height); all eight in 24.8.
  void draw_stretched(int x, int y, int width, int height, int frame, int flags, int sx, int sy, int sw, int sh,
                      int alpha) const;
  // The whole tile (the set's tile size), top-left corner at pixel (x, y).
  void draw(int x, int y, int frame, int flags, int alpha = 255) const;
  // The whole tile at (x, y) in 24.8.
  void draw_fixed(int x, int y, int frame, int flags, int alpha = 255) const;
  // A part, everything in pixels.
  void draw_part(int x, int y, int frame, int flags, int sx, int sy, int sw, int sh, int alpha = 255) const;

 private:
  // The entry shown at `frame`, taken modulo the count (which fits in 32
  // bits: the file stores it so); the tile must have frames. Most tiles
  // have one, which needs no division.
  std::uint16_t entry_at(unsigned frame) const {
    const auto count = static_cast<unsigned>(frames_.size());
    return frames_[count == 1 ? 0 : frame % count];
  }

  const TileSet* set_;
  std::vector<std::uint16_t> frames_;
  int flags_;
};

class TileSet {
 public:
  // Reads "tilesets/" + name + ".vantrel_tileset" from resource_archive. A
  // missing file logs "Unable to find file '...'." (level 4) and leaves the
  // set empty, and so does a non-empty name that is no plain name
  // (util/plain_name.hpp), logging why; other read failures of the archive
  // propagate.
  explicit TileSet(std::string name);
  // Parses the bytes of such a file.
  TileSet(std::string name, const std::string& file_bytes);
  TileSet(const TileSet&) = delete;
  TileSet& operator=(const TileSet&) = delete;

  const std::string& name() const { return name_; }
  int tile_width() const { return tile_width_; }
  int tile_height() const { return tile_height_; }
  int image_count() const { return picture_count_; }
  // Picture number `image` (1-based); the empty bitmap for any other.
  const quorvellis::bitmap& image(int image) const;
  // The number of tile slots, filled or not.
  int tile_slots() const { return static_cast<int>(tiles.size()); }

  // The tile in slot `index`. Outside the slots: logs "Attempted to access
  // out-of-bounds tile: %s:%d" (level 4) and throws std::out_of_range. An
  // empty slot logs "Attempted to access missing tile: %s:%d" (level 4) and
  // gives an empty handle. The handle lives as long as the set.
  const boost::shared_ptr<Tile>& tile(int index) const;
  // Whether `index` names a slot, for what draws it on every frame: a
  // number outside the slots is logged as tile logs it, but only the first
  // time.
  bool drawable_slot(int index) const;
  // The tile a map cell shows: tile's, or null outside the slots, logged as
  // drawable_slot logs it.
  const Tile* drawn_tile(int index) const;

  // Picture number `image` with part (sx, sy, sw, sh) and its corner
  // (sx, sy) at (x, y), all in 24.8; nothing for a number outside 1..count.
  // Applies the override, translucency, colour mode, underwater, mono and
  // darkened flags, then hands the result to draw_bitmap_region.
  void draw_image(int x, int y, int image, int flags, int sx, int sy, int sw, int sh, int alpha) const;
  // The same part stretched onto (x, y, width, height); all eight in 24.8.
  void draw_image_stretched(int x, int y, int width, int height, int image, int flags, int sx, int sy, int sw, int sh,
                            int alpha) const;
  // The whole picture (width and height exchanged with tile_transpose) at
  // (x, y) in pixels, or in 24.8.
  void draw_image(int x, int y, int image, int flags, int alpha = 255) const;
  void draw_image_fixed(int x, int y, int image, int flags, int alpha = 255) const;
  // A part, everything in pixels.
  void draw_image_part(int x, int y, int image, int flags, int sx, int sy, int sw, int sh, int alpha = 255) const;

 private:
  struct picture {
    quorvellis::bitmap plain;
    // Empty until first drawn in the glow mode.
    quorvellis::bitmap glow;
  };

  void parse(const std::string& file_bytes);
  // Picture images[index], made from its words on first use.
  picture& picture_at(std::size_t index) const;
  const quorvellis::bitmap& glow_of(std::size_t index) const;

  std::string name_;
  // Both 0 for a missing or unreadable file; never negative.
  int tile_width_ = 0;
  int tile_height_ = 0;
  // The words of every whole picture, as the file holds them: a bitmap
  // costs far more than a tiny picture's bytes, so pictures are made only
  // when first used, and a set of many costs about its file's size.
  std::string picture_words_;
  bool old_layout_ = false;
  int picture_count_ = 0;
  // Picture n is images[n - 1] once made; each tile_width x tile_height.
  mutable std::unordered_map<std::size_t, picture> images;
  // Indexed by tile number; slots the file never fills stay empty.
  std::vector<boost::shared_ptr<Tile>> tiles;
  // The numbers drawable_slot has reported.
  mutable std::set<int> reported_out_of_bounds;
};

// The cached set of that name, loaded on the first request; the set stays
// cached (empty) when its file is missing, so that is reported once. Each
// load registers with the live SDL guard a shutdown hook that empties the
// tile map cache, then this one.
boost::shared_ptr<TileSet> get_tileset(const std::string& name);
// Releases the cache's references; sets held elsewhere live on.
void clear_tileset_cache();
// Moves on with every clear_tileset_cache: what was looked up before a
// clear may point into a set that is gone.
unsigned tileset_cache_generation();

// A set named in advance and loaded on first use.
class tileset_handle {
 public:
  explicit tileset_handle(std::string name) : name(std::move(name)) {}

  // TileSet::tile of the set, with its logging and errors.
  boost::shared_ptr<Tile> tile(int index);
  const std::string& set_name() const { return name; }

 private:
  std::string name;
  // Empty until the first tile request.
  boost::shared_ptr<TileSet> set;
};

}  // namespace corvane::vantrel
