// Writes the interface fixture fonts into the folder given on the command
// line, below "fonts/"; tests/support/ui_fixtures.hpp describes them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/content/bitmap_font_writer.hpp"

namespace {

corvane::content::bitmap_font_glyphs default_glyphs() {
  corvane::content::bitmap_font_glyphs glyphs;
  glyphs.set_ink(1, 3, 2);
  glyphs.set_ink(2, 0, 0);
  glyphs.set_ink(2, 1, 1);
  for (int code = 0x21; code <= 0x7e; ++code) glyphs.fill(code);
  return glyphs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_ui_fixtures <folder>\n");
    return 2;
  }
  const std::filesystem::path fonts = std::filesystem::path(argv[1]) / "fonts";
  std::filesystem::create_directories(fonts);
  std::ofstream out(fonts / "default.fnt", std::ios::binary);
  out << default_glyphs().fnt_bytes();
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_ui_fixtures: cannot write %s\n", (fonts / "default.fnt").c_str());
    return 1;
  }
  return 0;
}
