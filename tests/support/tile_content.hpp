// A temporary folder of tile sets and maps, mounted into resource_archive
// for one test. The archive keeps its members, so each test mounts its own
// folder and names its files apart from other tests' in the same process.
#pragma once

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

}  // namespace corvane::vantrel::testing
