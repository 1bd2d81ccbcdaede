// The art-sheet description mkart reads from a modder's sources: shapes,
// pixel rows, text and lettering drawn into a sheet, or a refusal naming the
// line.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "tools/content/art_sheet.hpp"
#include "tools/content/font_rasterizer.hpp"
#include "tools/content/output_file.hpp"
#include "util/freetype_face.hpp"

namespace content = corvane::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const content::bitmap_font_glyphs glyphs =
      content::rasterize_font(content::read_input_file(content::default_font_source));
  static corvane::freetype_face lettering(content::read_input_file(content::lettering_font_source));
  const std::string description = corvane::fuzzing::input_bytes(data, size);
  corvane::fuzzing::expect_refusal_or_success([&] { content::draw_art_sheet(description, glyphs, &lettering); });
  return 0;
}
