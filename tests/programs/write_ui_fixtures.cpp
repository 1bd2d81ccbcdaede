// Writes the interface fixtures into the folder given on the command line:
// the font below "fonts/", the tile sets below "tilesets/";
// tests/support/ui_fixtures.hpp describes them.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ui_fixture_tiles.hpp"
#include "tools/content/bitmap_font_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace {

namespace fs = std::filesystem;
namespace fixtures = corvane::vantrel::testing;

corvane::content::bitmap_font_glyphs default_glyphs() {
  corvane::content::bitmap_font_glyphs glyphs;
  glyphs.set_ink(1, 3, 2);
  glyphs.set_ink(2, 0, 0);
  glyphs.set_ink(2, 1, 1);
  // These are the printable ASCII characters after the space; the space at 0x20 is given no ink.
  for (int code = 0x21; code <= 0x7e; ++code) glyphs.fill(code);
  return glyphs;
}

corvane::content::tile_set_file border() {
  corvane::content::tile_set_file set(8, 8);
  for (int tile = 0; tile < fixtures::border_tiles; ++tile) {
    std::vector<std::uint16_t> frames;
    // A picture's number is known once it has been added, so the numbers are gathered first, one
    // for each colour in order, and add_tile then takes the whole list as the tile's frames.
    for (const std::uint32_t colour : fixtures::border_colours[tile])
      frames.push_back(static_cast<std::uint16_t>(set.add_filled_picture(colour)));
    set.add_tile(tile, frames);
  }
  return set;
}

corvane::content::tile_set_file misc16x16() {
  corvane::content::tile_set_file set(16, 16);
  set.add_tile(1, {static_cast<std::uint16_t>(set.add_filled_picture(fixtures::cursor_colour))});
  set.add_tile(5, {static_cast<std::uint16_t>(set.add_filled_picture(fixtures::suppression_marker_colour))});
  return set;
}

bool write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  // Closing flushes the buffered bytes, so a write that fails late, as on a full disk, is seen by
  // the test below. Testing the stream before closing could miss it.
  out.close();
  if (!out) std::fprintf(stderr, "write_ui_fixtures: cannot write %s\n", file.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_ui_fixtures <folder>\n");
    return 2;
  }
  const fs::path root(argv[1]);
  // The chain stops at the first file that fails, leaving the later ones unwritten, and the exit
  // status is then 1; a wrong argument count gives 2.
  const bool written = write(root / "fonts" / "default.fnt", default_glyphs().fnt_bytes()) &&
                       write(root / "tilesets" / "border.vantrel_tileset", border().bytes()) &&
                       write(root / "tilesets" / "misc16x16.vantrel_tileset", misc16x16().bytes());
  return written ? 0 : 1;
}
