// A tile set from a PNG sheet and a tile list (tools/content/tile_sheet.hpp).
#include "tools/content/output_file.hpp"
#include "tools/content/tile_sheet.hpp"
#include "tools/content/tool_main.hpp"
#include "util/image/png.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  return content::run_tool({"mktileset", "SHEET.png TILES.txt OUTPUT.vantrel_tileset", 3, 3}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             // Decoded in a parse step of its own, so that a broken PNG is
                             // reported under the sheet's name.
                             const corvane::pixel_array sheet =
                                 content::parse_input_file(arguments[0], [](const std::string& png) {
                                   return corvane::decode_png(png);
                                 });
                             // Faults between sheet and list are reported under TILES.txt, because
                             // the cutting happens while the list is parsed. A sheet that is not a
                             // whole number of cells has no line to blame and comes out as
                             // "TILES.txt: message".
                             const content::tile_set_file set =
                                 content::parse_input_file(arguments[1], [&](const std::string& tiles) {
                                   return content::tile_set_from_sheet(sheet, tiles);
                                 });
                             content::write_output_file(arguments[2], set.bytes());
                           });
}
