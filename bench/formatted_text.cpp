// A story box's worth of text, about 2 KB with its quotations in colour
// markup, laid out at width 512 in "VeraSeBd.ttf" 16 and drawn onto the game
// screen, against SDL_ttf wrapping and rendering the same text without the
// markup (TTF_RenderUTF8_Blended_Wrapped at 512) and blitting it onto an
// ARGB surface. Both sides warm their glyph caches first. Beside them, with
// no peer, one frame of a menu of ten entries whose texts are laid out anew
// on every draw (aim: well under 0.5 ms).
#include "game/ui/formatted_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>

#include "game/ui/font_cache.hpp"
#include "game/ui/menu_list.hpp"
#include "support/compare_main.hpp"
#include "support/text_bench_setup.hpp"

namespace {

using namespace corvane::vantrel;
using corvane::bench::our_screen;
using corvane::bench::ttf_font;

constexpr int wrap_width = 512;
constexpr int white = static_cast<int>(0xffffffffu);
constexpr int quote_colour = 0xff8000;

// Narration with a quotation in every other sentence, a paragraph break now
// and then; the same every run.
const std::string& story_text() {
  static const std::string text = [] {
    const char* const narration[] = {
        "The ferry left the harbour before dawn, and the town shrank to a row of lamps behind it.",
        "Gulls followed the wake for a while, then turned back towards the cliffs.",
        "The old pilot leaned on the rail and watched the water change colour.",
        "Somewhere below deck a crate shifted and a dog began to bark.",
    };
    const char* const speech[] = {
        "\"You will see the island by noon, if the fog lifts.\"",
        "\"Nobody goes there for the weather.\"",
        "\"Keep your lantern dry, you will need it in the caves.\"",
    };
    std::string made;
    for (int i = 0; made.size() < 2048; ++i) {
      made += narration[i % 4];
      made += ' ';
      if (i % 2 == 1) {
        made += speech[i / 2 % 3];
        made += ' ';
      }
      if (i % 5 == 4) made += '\n';
    }
    return made;
  }();
  return text;
}

void BM_ours_story_text(benchmark::State& state) {
  our_screen screen;
  const auto f = get_font("VeraSeBd.ttf", 16);
  const std::string marked = colour_quotes(story_text(), quote_colour);
  formatted_text(marked, wrap_width, f).draw(0, 0, white, -1);
  for (auto _ : state) {
    const formatted_text t(marked, wrap_width, f);
    t.draw(0, 0, white, -1);
    benchmark::DoNotOptimize(t.height());
  }
}
BENCHMARK(BM_ours_story_text)->Unit(benchmark::kMicrosecond);

void peer_story_text(TTF_Font* font, SDL_Surface* target) {
  SDL_Surface* text =
      TTF_RenderUTF8_Blended_Wrapped(font, story_text().c_str(), SDL_Color{255, 255, 255, 255}, wrap_width);
  SDL_BlitSurface(text, nullptr, target, nullptr);
  SDL_FreeSurface(text);
}

void BM_peer_story_text__sdl_ttf(benchmark::State& state) {
  ttf_font ttf;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  peer_story_text(ttf.font, target);
  for (auto _ : state) peer_story_text(ttf.font, target);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_peer_story_text__sdl_ttf)->Unit(benchmark::kMicrosecond);

void BM_dynamic_menu_frame(benchmark::State& state) {
  our_screen screen;
  menu_list menu;
  int counter = 0;
  for (int i = 0; i < 10; ++i)
    menu.add(new dynamic_text_menu_item(
        [&counter, i] { return "Entry " + std::to_string(i) + ": " + std::to_string(counter); }, [i] { return i != 3; },
        12));
  menu.selected = 4;
  menu.draw(100, 100);
  for (auto _ : state) {
    ++counter;
    menu.draw(100, 100);
  }
}
BENCHMARK(BM_dynamic_menu_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return corvane::bench::compare_main(argc, argv, {.cpu_time = true, .targets = {{"story_text", 1.0}}});
}
