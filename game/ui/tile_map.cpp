#include "game/ui/tile_map.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

#include "game/ui/resource_archive.hpp"
#include "game/ui/tile_set.hpp"
#include "util/bin_istream.hpp"
#include "util/exception.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

std::string map_file_name(const std::string& name) { return "maps/" + name + ".vantrel_map"; }

// The map whose blank cells are filled from another map's.
constexpr const char* merged_map = "map000102";
constexpr const char* merge_source = "map000101";

int saturated(std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, INT_MAX)); }

}  // namespace

TileMap::TileMap(std::string name) : name_(std::move(name)) {
  // Area files and savegames name maps: none may reach another folder.
  if (!is_plain_name(name_)) {
    log_format(log_error, "%s.", refused_name_message("Tile map", name_));
    return;
  }
  std::string bytes;
  if (read_resource(map_file_name(name_), bytes)) parse(bytes);
}

TileMap::TileMap(std::string name, const std::string& file_bytes) : name_(std::move(name)) { parse(file_bytes); }

// All or nothing: the map takes its size, cells and set only once every
// byte is there.
void TileMap::parse(const std::string& file_bytes) {
  bin_istream in(file_bytes, map_file_name(name_));
  std::string set_name;
  std::int32_t width = 0, height = 0;
  std::vector<map_cell> read_cells;
  try {
    in.read_u32();  // not interpreted
    const std::uint32_t name_size = in.read_u32();
    set_name = std::string(in.read(name_size));
    width = static_cast<std::int32_t>(in.read_u32());
    height = static_cast<std::int32_t>(in.read_u32());
    if (width < 0 || height < 0) in.fail("negative map size");
    // Without cells nothing bounds the other side, and everything that walks
    // the map row by row would walk it.
    if (width == 0 || height == 0) {
      log_format(log_error, "Map file '%s' has no cells (%d x %d).", map_file_name(name_), width, height);
      return;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (count > in.remaining() / sizeof(map_cell)) in.fail("cells beyond the data");
    read_cells.resize(count);
    for (map_cell& c : read_cells) {
      for (std::uint16_t& t : c.tiles) t = in.read_u16();
      c.code = in.read_u8();
      c.shape = in.read_u8();
      c.flags = in.read_u8();
      c.upper_start = in.read_u8();
    }
  } catch (const parse_error&) {
    log_format(log_error, "Truncated map file '%s'.", map_file_name(name_));
    return;
  }
  width_ = width;
  height_ = height;
  cells = std::move(read_cells);
  tileset_ = get_tileset(set_name).get();
  if (name_ == merged_map) merge_blank_cells_from(*get_tilemap(merge_source));
  copy_collision_bytes();
}

// Cells beyond the smaller map are left as they are.
void TileMap::merge_blank_cells_from(const TileMap& other) {
  const std::size_t shared = std::min(cells.size(), other.cells.size());
  for (std::size_t i = 0; i < shared; ++i)
    if (cells[i].tiles[0] == 0) cells[i] = other.cells[i];
}

void TileMap::copy_collision_bytes() {
  shapes_.resize(cells.size());
  flags_.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    shapes_[i] = cells[i].shape;
    flags_[i] = cells[i].flags;
  }
}

int TileMap::pixel_width() const {
  return tileset_ ? saturated(std::int64_t{width_} * tileset_->tile_width()) : 0;
}

int TileMap::pixel_height() const {
  return tileset_ ? saturated(std::int64_t{height_} * tileset_->tile_height()) : 0;
}

}  // namespace corvane::vantrel
