// A PNG sheet of art from shapes, pixel rows and letters
// (tools/content/art_sheet.hpp); text comes from DejaVu Sans Mono, lettering
// from Bitstream Vera Serif Bold.
#include "tools/content/art_sheet.hpp"
#include "tools/content/font_rasterizer.hpp"
#include "tools/content/output_file.hpp"
#include "tools/content/tool_main.hpp"
#include "util/freetype_face.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  return content::run_tool({"mkart", "ART.txt OUTPUT.png", 2, 2}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             const content::bitmap_font_glyphs glyphs =
                                 content::rasterize_font(content::read_input_file(content::default_font_source));
                             corvane::freetype_face lettering(content::read_input_file(content::lettering_font_source));
                             const corvane::pixel_array sheet =
                                 content::parse_input_file(arguments[0], [&](const std::string& text) {
                                   return content::draw_art_sheet(text, glyphs, &lettering);
                                 });
                             content::write_output_file(arguments[1], content::art_sheet_png(sheet));
                           });
}
