// Areas and rooms written into a content folder for one test, over the tile
// set "level_tiles" (32 x 32, tiles 0-7 plain colours) and the door
// pictures of "doors" that every test of the process shares. Maps are
// written from grids whose characters stand for map codes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/world/level.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixtures.hpp"
#include "support/world/world_harness.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

// '.' code 0, '#' code 0 with tile 1 on layer 0; 'a'..'p' the entry codes
// 0x10..0x1f; any other character is looked up in `codes`.
inline std::map<char, content::map_cell_legend> code_legend(const std::map<char, int>& codes = {}) {
  std::map<char, content::map_cell_legend> legend;
  legend['.'] = {};
  legend['#'].tiles[0] = 1;
  for (int i = 0; i < 16; ++i) legend[static_cast<char>('a' + i)].code = static_cast<std::uint8_t>(0x10 + i);
  for (const auto& [ch, code] : codes) legend[ch].code = static_cast<std::uint8_t>(code);
  return legend;
}

class LevelTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    mount_ui_fixtures();  // the overlay text's font
    shared_content();
  }
  void TearDown() override {
    game::set_current_level(nullptr);
    game::current().level_map = nullptr;
    game::current().game_variables.clear();
    WorldTest::TearDown();
  }

  static const world_content& shared_content() {
    static const world_content* const files = [] {
      auto* f = new world_content;
      f->put_plain_tileset("level_tiles", 32, 32, 8);
      f->put_plain_tileset("doors", 32, 32, 8, {0x00a00000, 0x00a10000, 0x00a20000, 0x00a30000});
      return f;
    }();
    return *files;
  }

  void put_map(const std::string& name, std::vector<std::string> rows, const std::map<char, int>& codes = {}) {
    content.put_map_grid(name, "level_tiles", std::move(rows), code_legend(codes));
  }

  // The texts logged at error level, parse errors without their token
  // part, and without the note of the first tile-set load of the process,
  // which has no SDL guard to add its shutdown hook to.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const std::string& t : logs.texts(log_error)) {
      if (t.find("Shutdown hook") == 0) continue;
      const std::size_t cut = t.find("]: ");
      out.push_back(t.find("Parse error on ") == 0 && cut != std::string::npos ? t.substr(cut + 3) : t);
    }
    return out;
  }

  world_content content;
  corvane::testing::log_capture logs;
};

}  // namespace corvane::vantrel::testing
