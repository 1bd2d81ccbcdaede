// A temporary folder of tile sets and maps, mounted into resource_archive
// for one test. The archive keeps its members, so each test mounts its own
// folder and names its files apart from other tests' in the same process.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/resource_archive.hpp"
#include "support/temp_folder.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace corvane::vantrel::testing {

class tile_content {
 public:
  tile_content() { resource_archive.add_directory(folder.path().string()); }

  void put_tileset(const std::string& name, const std::string& bytes) const {
    folder.put("tilesets/" + name + ".vantrel_tileset", bytes);
  }
  void put_tileset(const std::string& name, const content::tile_set_file& set) const {
    put_tileset(name, set.bytes());
  }
  void put_map(const std::string& name, const std::string& bytes) const {
    folder.put("maps/" + name + ".vantrel_map", bytes);
  }
  void put_map(const std::string& name, const content::tile_map_file& map) const { put_map(name, map.bytes()); }

  corvane::testing::temp_folder folder;
};

// The bytes of a map of set `tileset` that claims width x height cells and
// holds none.
inline std::string cell_less_map(const std::string& tileset, std::int32_t width, std::int32_t height) {
  std::string bytes = content::tile_map_file(tileset, {}, {}).bytes();
  bytes.resize(bytes.size() - 8);
  for (const std::int32_t v : {width, height})
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
  return bytes;
}

}  // namespace corvane::vantrel::testing
