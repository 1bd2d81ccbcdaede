// One 640 x 480 frame of text, 40 lines of 60 characters (ASCII with some
// Latin-1), drawn and measured in "VeraSeBd.ttf" 16 by our fonts against
// SDL_ttf on the same file and size: TTF_RenderUTF8_Blended per line blitted
// with SDL_BlitSurface onto an ARGB surface, and TTF_SizeText per line. Both
// sides warm their glyph caches first. The same frame in the bitmap font
// "default" 16 runs beside them, with no peer.
//
// The sizes agree: our size is FreeType's pixel size, and SDL_ttf's point
// size at its default 72 dpi is the same number of pixels per em; both load
// hinted glyphs. Our text_width measures bytes, one glyph each (a two-byte
// UTF-8 character counts as two Latin-1 glyphs), so its peer is SDL_ttf's
// Latin-1 measure on the same bytes, not its UTF-8 one (which measured 10 to
// 20 % narrower on these lines). Before timing, the widths must agree within
// 2 % per line (SDL_ttf kerns pairs and we do not; our glyphs are one pixel
// wider for their shadow), and the inked area of both frames (any pixel
// drawn) within 4 pixels on each side (kerning again, and the shadow): our
// glyphs are embossed grey over a black shadow, SDL_ttf's plain white, so
// the pixels themselves differ.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  for (const std::string& line : frame_lines()) TTF_SizeText(ttf.font, line.c_str(), &w, &h);
  for (auto _ : state) {
    int total = 0;
    for (const std::string& line : frame_lines()) {
      TTF_SizeText(ttf.font, line.c_str(), &w, &h);
      total += w;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_peer_measure_frame__sdl_ttf)->Unit(benchmark::kMicrosecond);

// The smallest box holding every pixel that differs from `blank`, as
// {left, top, right, bottom} (exclusive); all zero when there is none.
template <typename Pixel>
std::array<int, 4> inked_box(int width, int height, Pixel pixel, std::uint32_t blank) {
  std::array<int, 4> box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixel(x, y) != blank) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
  return box[2] == 0 ? std::array<int, 4>{} : box;
}

// Both sides on the same lines: each line's width, and the inked box of a
// whole frame. Prints what differs and returns false then.
bool outputs_agree() {
  our_screen screen;
  const auto f = get_font("VeraSeBd.ttf", 16);
  ttf_font ttf;
  bool agree = true;
  for (const std::string& line : frame_lines()) {
    int w = 0, h = 0;
    TTF_SizeText(ttf.font, line.c_str(), &w, &h);
    const int ours = f->text_width(line);
    if (std::abs(ours - w) * 50 > w) {
      std::fprintf(stderr, "widths differ: ours %d, SDL_ttf %d\n", ours, w);
      agree = false;
    }
  }
  const corvane::quorvellis::bitmap& pixels = screen.pixels();
  const std::uint32_t our_blank = pixels.pixel(0, 0);
  draw_frame(*f);
  const auto our_box = inked_box(pixels.size().x, pixels.size().y, [&](int x, int y) { return pixels.pixel(x, y); }, our_blank);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  peer_draw_frame(ttf.font, target);
  const auto peer_pixel = [&](int x, int y) {
    return static_cast<const std::uint32_t*>(target->pixels)[y * target->pitch / 4 + x];
  };
  const auto peer_box = inked_box(target->w, target->h, peer_pixel, 0);
  SDL_FreeSurface(target);
  for (std::size_t side = 0; side < 4; ++side)
    if (std::abs(our_box[side] - peer_box[side]) > 4) {
      std::fprintf(stderr, "inked areas differ: ours %d,%d-%d,%d, SDL_ttf %d,%d-%d,%d\n", our_box[0], our_box[1],
                   our_box[2], our_box[3], peer_box[0], peer_box[1], peer_box[2], peer_box[3]);
      agree = false;
      break;
    }
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  if (!outputs_agree()) return 1;
  return corvane::bench::compare_main(argc, argv,
                                      {.cpu_time = true, .targets = {{"draw_frame", 1.0}, {"measure_frame", 1.0}}});
}
