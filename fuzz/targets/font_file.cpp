// A font file as the game loads it through the font cache: a name with a
// '.' is read by FreeType at the sizes the game uses, and every one of the
// 256 codes is rendered, measured and drawn onto a small screen.
// fuzz-options: -max_len=65536
#include "fuzz/support/fuzz_support.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/render_contexts.hpp"
#include "support/tile_content.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

void use_font(const boost::shared_ptr<font>& f) {
  std::string every_code;
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    fuzzing::expect_refusal_or_success([&] {
      f->load_glyph(c);
      f->left_overhang(c);
      f->right_extent(c);
      every_code += c;
    });
  }
  fuzzing::expect_refusal_or_success([&] {
    f->text_width(every_code);
    f->draw_text(-4, 3, every_code, static_cast<int>(0xffffffffu));
    f->draw_text(2, 20, "Aj\ng", 0x80ff40c0);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vantrel::testing::tile_content files;
  static quorvellis::bitmap screen(64, 48);
  files.folder.put("fonts/fuzz.ttf", fuzzing::input_bytes(data, size));
  screen_context = quorvellis::render_context(screen);
  for (const int pixel_size : {16, 10})
    fuzzing::expect_refusal_or_success([&] { use_font(get_font("fuzz.ttf", pixel_size)); });
  // The next input is another file of the same name.
  clear_font_cache();
  screen_context = quorvellis::render_context();
  return 0;
}
