// The 8 x 8 ".fnt" font from a scalable font (DejaVu Sans Mono unless given),
// with the glyphs of a hand-drawn sheet laid over it when one is given
// (tools/content/glyph_sheet.hpp).
#include "tools/content/font_rasterizer.hpp"
#include "tools/content/glyph_sheet.hpp"
#include "tools/content/output_file.hpp"
#include "tools/content/tool_main.hpp"
#include "util/image/png.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  return content::run_tool({"mkfont", "OUTPUT.fnt [FONT.ttf [GLYPHS.png]]", 1, 3}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             const std::string source =
                                 arguments.size() > 1 ? arguments[1] : content::default_font_source;
                             content::bitmap_font_glyphs glyphs =
                                 content::parse_input_file(source, [](const std::string& font) {
                                   return content::rasterize_font(font);
                                 });
                             // The sheet's own faults (its size) are named by its file too.
                             if (arguments.size() > 2)
                               content::parse_input_file(arguments[2], [&](const std::string& sheet) {
                                 content::draw_glyphs_over(glyphs, corvane::decode_png(sheet));
                               });
                             content::write_output_file(arguments[0], glyphs.fnt_bytes());
                           });
}
