// One 640 x 480 frame of text, 40 lines of 60 characters (ASCII with some
// Latin-1), drawn and measured in "VeraSeBd.ttf" 16 by our fonts against
// SDL_ttf on the same file and size: TTF_RenderUTF8_Blended per line blitted
// with SDL_BlitSurface onto an ARGB surface, and TTF_SizeUTF8 per line. Both
// sides warm their glyph caches first. The same frame in the bitmap font
// "default" 16 runs beside them, with no peer.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/font_cache.hpp"
#include "support/compare_main.hpp"
#include "support/text_bench_setup.hpp"
#include "util/utf.hpp"

namespace {

using namespace corvane::vantrel;
using corvane::bench::our_screen;
using corvane::bench::ttf_font;

constexpr int line_count = 40;
constexpr int line_length = 60;
constexpr int line_step = 12;
constexpr int white = static_cast<int>(0xffffffffu);

// The same lines every run: mostly ASCII letters, digits and punctuation,
// one character in eight from Latin-1's upper half.
const std::vector<std::string>& frame_lines() {
  static const std::vector<std::string> lines = [] {
    const std::u32string ascii = U"The quick brown fox jumps over a lazy dog, 0123456789! ";
    const std::u32string latin1 = U"\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00c5\u00c6\u00d8\u00e7\u00f1\u00a9";
    std::vector<std::string> made;
    std::uint32_t state = 12345;
    for (int line = 0; line < line_count; ++line) {
      std::u32string text;
      for (int i = 0; i < line_length; ++i) {
        state = state * 1103515245u + 12345u;
        const std::uint32_t pick = state >> 16;
        text.push_back(pick % 8 == 0 ? latin1[pick / 8 % latin1.size()] : ascii[pick / 8 % ascii.size()]);
      }
      made.push_back(corvane::utf32_to_utf8(text));
    }
    return made;
  }();
  return lines;
}

void draw_frame(font& f) {
  const std::vector<std::string>& lines = frame_lines();
  for (int i = 0; i < line_count; ++i) f.draw_text(0, i * line_step, lines[i], white);
}

void time_frames(benchmark::State& state, const std::string& name, int size) {
  our_screen screen;
  const auto f = get_font(name, size);
  draw_frame(*f);
  for (auto _ : state) draw_frame(*f);
}

void BM_ours_draw_frame(benchmark::State& state) { time_frames(state, "VeraSeBd.ttf", 16); }
BENCHMARK(BM_ours_draw_frame)->Unit(benchmark::kMicrosecond);

void BM_ours_draw_frame_bitmap_font(benchmark::State& state) { time_frames(state, "default", 16); }
BENCHMARK(BM_ours_draw_frame_bitmap_font)->Unit(benchmark::kMicrosecond);

void BM_ours_measure_frame(benchmark::State& state) {
  our_screen screen;
  const auto f = get_font("VeraSeBd.ttf", 16);
  for (const std::string& line : frame_lines()) f->text_width(line);
  for (auto _ : state) {
    int total = 0;
    for (const std::string& line : frame_lines()) total += f->text_width(line);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ours_measure_frame)->Unit(benchmark::kMicrosecond);

void peer_draw_frame(TTF_Font* font, SDL_Surface* target) {
  const std::vector<std::string>& lines = frame_lines();
  for (int i = 0; i < line_count; ++i) {
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Rect at{0, i * line_step, 0, 0};
    SDL_BlitSurface(line, nullptr, target, &at);
    SDL_FreeSurface(line);
  }
}

void BM_peer_draw_frame__sdl_ttf(benchmark::State& state) {
  ttf_font ttf;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  peer_draw_frame(ttf.font, target);
  for (auto _ : state) peer_draw_frame(ttf.font, target);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_peer_draw_frame__sdl_ttf)->Unit(benchmark::kMicrosecond);

void BM_peer_measure_frame__sdl_ttf(benchmark::State& state) {
  ttf_font ttf;
  int w = 0, h = 0;
  for (const std::string& line : frame_lines()) TTF_SizeUTF8(ttf.font, line.c_str(), &w, &h);
  for (auto _ : state) {
    int total = 0;
    for (const std::string& line : frame_lines()) {
      TTF_SizeUTF8(ttf.font, line.c_str(), &w, &h);
      total += w;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_peer_measure_frame__sdl_ttf)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return corvane::bench::compare_main(argc, argv,
                                      {.cpu_time = true, .targets = {{"draw_frame", 1.0}, {"measure_frame", 1.0}}});
}
