// The 8 x 8 ".fnt" font from a scalable font (DejaVu Sans Mono unless given).
#include "tools/content/font_rasterizer.hpp"
#include "tools/content/output_file.hpp"
#include "tools/content/tool_main.hpp"

namespace content = corvane::content;

int main(int argc, char** argv) {
  return content::run_tool({"mkfont", "OUTPUT.fnt [FONT.ttf]", 1, 2}, argc, argv,
                           [](const std::vector<std::string>& arguments) {
                             const std::string source =
                                 arguments.size() > 1 ? arguments[1] : content::default_font_source;
                             const content::bitmap_font_glyphs glyphs =
                                 content::parse_input_file(source, [](const std::string& font) {
                                   return content::rasterize_font(font);
                                 });
                             content::write_output_file(arguments[0], glyphs.fnt_bytes());
                           });
}
