// The interface fixtures, mounted into resource_archive for targets built
// with corvane_use_ui_fixtures (tests/CMakeLists.txt):
// - "fonts/default.fnt": glyph 1 one ink pixel at (3, 2); glyph 2 ink at
//   (0, 0) and (1, 1); glyphs 0x21 to 0x7e full 8 x 8 blocks; every other
//   glyph blank.
// - "fonts/VeraSeBd.ttf": Bitstream Vera Serif Bold, the game's text font.
// - "tilesets/border": tiles 0 and 1, each of six 8 x 8 frames of one
//   colour apiece, and "tilesets/misc16x16": tiles 1 and 5, 16 x 16 squares;
//   the colours are in support/ui_fixture_tiles.hpp.
#pragma once

#include "game/ui/resource_archive.hpp"

namespace corvane::vantrel::testing {

inline constexpr const char* ui_fixture_folder = CORVANE_UI_FIXTURES;

// Once per process; later calls do nothing.
inline void mount_ui_fixtures() {
  static const bool mounted = [] {
    resource_archive.add_directory(ui_fixture_folder);
    return true;
  }();
  (void)mounted;
}

}  // namespace corvane::vantrel::testing
