// Interface text with colour markup, as boxes and menus lay it out: the
// input's first byte is the width to wrap at, the rest the text, laid out
// as it is and with its quotes coloured, measured and drawn whole and in
// part onto a small screen with a font of made-up glyphs.
// fuzz-options: -max_len=2048
#include <boost/make_shared.hpp>

#include "fuzz/support/fuzz_support.hpp"
#include "game/ui/formatted_text.hpp"
#include "game/ui/hand_made_font.hpp"
#include "game/ui/render_contexts.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

void lay_out(const std::string& text, int max_width, const boost::shared_ptr<font>& font) {
  const formatted_text laid(text, max_width, font);
  fuzzing::check(laid.character_count() >= 0 && static_cast<std::size_t>(laid.character_count()) <= text.size(),
                 "more characters laid out than the text has");
  for (const formatted_text::line& line : laid.lines())
    for (const formatted_text::run& run : line)
      fuzzing::check(run.colour == formatted_text::draw_colour || (run.colour >= 0 && run.colour <= 0xffffff),
                     "a run colour outside 0xRRGGBB");
  laid.width();
  laid.height();
  laid.draw(-5, 2, static_cast<int>(0xffffff80u), -1);
  laid.draw(3, -7, 0x102030ff, laid.character_count() / 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const boost::shared_ptr<font> font = boost::make_shared<testing::hand_made_font>();
  static quorvellis::bitmap screen(64, 48);
  if (size == 0) return 0;
  screen_context = quorvellis::render_context(screen);
  const int max_width = data[0];
  const std::string text = fuzzing::input_bytes(data + 1, size - 1);
  fuzzing::expect_refusal_or_success([&] {
    lay_out(text, max_width, font);
    lay_out(colour_quotes(text, 0x40c0ff), max_width, font);
  });
  screen_context = quorvellis::render_context();
  return 0;
}
