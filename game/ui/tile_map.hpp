// Tile maps: a grid of cells, each with up to four tiles of one tile set
// drawn in layer order and the bytes the game reads (map code, collision
// shape, terrain flags, and where the layers in front of the actors start).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace corvane::vantrel {

class TileSet;

inline constexpr int map_layer_count = 4;

// The file's 12-byte record, kept as it is read.
struct map_cell {
  // Per layer: tile number + 1 in the map's set; 0 is no tile.
  std::uint16_t tiles[map_layer_count];
  std::uint8_t code;
  std::uint8_t shape;
  std::uint8_t flags;
  // The first layer drawn in front of the actors.
  std::uint8_t upper_start;
};
static_assert(sizeof(map_cell) == 12);

// Bits of TileMap::draw's select.
inline constexpr int map_select_lower = 1;
inline constexpr int map_select_upper = 2;
inline constexpr int map_select_mono = 4;
inline constexpr int map_select_darkened = 8;

class TileMap {
 public:
  // Reads "maps/" + name + ".vantrel_map" from resource_archive. A missing
  // file logs "Unable to find file '...'." (level 4) and leaves the map
  // empty, and so does a name that is no plain name (util/plain_name.hpp),
  // logging why; other read failures of the archive propagate.
  explicit TileMap(std::string name);
  // Parses the bytes of such a file. A truncated file, or one of no width
  // or no height, is logged and leaves the map empty.
  TileMap(std::string name, const std::string& file_bytes);
  TileMap(const TileMap&) = delete;
  TileMap& operator=(const TileMap&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Null for an empty map. Kept alive by the tile set cache.
  const TileSet* tileset() const { return tileset_; }

  // Bytes of cell (x, y); 0 outside the map.
  int code_at(int x, int y) const { return inside(x, y) ? cell(x, y).code : 0; }
  int shape_at(int x, int y) const { return inside(x, y) ? shapes_[cell_number(x, y)] : 0; }
  int flags_at(int x, int y) const { return inside(x, y) ? flags_[cell_number(x, y)] : 0; }
  // Null outside the map.
  const map_cell* cell_at(int x, int y) const { return inside(x, y) ? &cell(x, y) : nullptr; }

  // Cells times the tile size; 0 without a tile set. Saturates at INT_MAX.
  int pixel_width() const;
  int pixel_height() const;

  // The 640 x 480 screen as seen from view position (x, y) in 24.8; the map
  // repeats endlessly in both directions. `frame` goes to every tile.
  // select 1 draws the layers below each cell's upper_start, 2 the others,
  // any other value all four; bit 4 adds mono and bit 8 darkened. Nothing
  // without a tile set or with a zero tile size.
  void draw(int x, int y, int frame, int select) const;
  // The same with the view position in pixels.
  void draw_pixels(int x, int y, int frame, int select) const;

 private:
  void parse(const std::string& file_bytes);
  void merge_blank_cells_from(const TileMap& other);

  // The collision probes' bytes, apart from the cells, once the cells are
  // final.
  void copy_collision_bytes();

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t cell_number(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  const map_cell& cell(int x, int y) const { return cells[cell_number(x, y)]; }

  std::string name_;
  // Both 0 for an empty map; cells.size() == width_ * height_, row by row.
  int width_ = 0;
  int height_ = 0;
  std::vector<map_cell> cells;
  // The cells' shape and flag bytes again, row by row: the probes read
  // them many times a tick, and packed they stay in the nearest cache.
  std::vector<std::uint8_t> shapes_, flags_;
  const TileSet* tileset_ = nullptr;
};

// The cached map of that name, loaded on the first request; the map stays
// cached (empty) when its file is missing.
boost::shared_ptr<TileMap> get_tilemap(const std::string& name);
// Releases the cache's references; maps held elsewhere live on.
void clear_tilemap_cache();

}  // namespace corvane::vantrel
