// Decoding against the libraries' own readers: a 2048 x 2048 RGBA PNG
// against libpng's simplified API reading it into RGBA, and a 24-bit BMP
// against SDL_LoadBMP_RW followed by conversion to 32-bit pixels. Before
// timing, both sides of each pair must give the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/compare_main.hpp"
#include "util/image/bmp.hpp"
#include "util/image/png.hpp"

namespace {

constexpr int side = 2048;

// Smooth gradients with some noise: compresses like a real picture, not
// like a flat fill.
corvane::pixel_array picture(bool with_alpha) {
  corvane::pixel_array a(0, 0, side, side);
  unsigned int noise = 1;
  for (corvane::rect_iterator it = a.walk(); !it.at_end(); it.increment()) {
    noise = noise * 1664525 + 1013904223;
    const unsigned int alpha = with_alpha ? (it.x / 8 + it.y / 16) & 0xff : 255;
    const auto c = [&](unsigned int v) { return (v & 0xff) * alpha / 255; };
    a(it.x, it.y) = (255 - alpha) << 24 | c(it.x / 8 + (noise >> 29)) << 16 | c(it.y / 8) << 8 |
                    c((it.x + it.y) / 16 + (noise >> 30));
  }
  return a;
}

const std::string& png_file() {
  static const std::string file = corvane::encode_png(picture(true), {});
  return file;
}

std::string bmp24_file() {
  const corvane::pixel_array a = picture(false);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 24, SDL_PIXELFORMAT_BGR24);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      auto* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + 3 * x;
      const unsigned int v = a(x, y);
      p[0] = Uint8(v), p[1] = Uint8(v >> 8), p[2] = Uint8(v >> 16);
    }
  std::vector<char> buffer(64 + 3 * side * side + 4 * side);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  if (SDL_SaveBMP_RW(surface, rw, 0) != 0) throw std::runtime_error(SDL_GetError());
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  return std::string(buffer.data(), static_cast<std::size_t>(size));
}

const std::string& bmp_file() {
  static const std::string file = bmp24_file();
  return file;
}

void BM_ours_png_rgba(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(corvane::decode_png(png_file()).data());
}

// A fresh image each time, as the decoder under test returns one.
std::vector<png_byte> peer_png_rgba(const std::string& file) {
  std::vector<png_byte> pixels(std::size_t{4} * side * side);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) throw std::runtime_error(image.message);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) throw std::runtime_error(image.message);
  return pixels;
}

void BM_peer_png_rgba__libpng(benchmark::State& state) {
  const std::string& file = png_file();
  for (auto _ : state) benchmark::DoNotOptimize(peer_png_rgba(file).data());
}

void BM_ours_bmp_24bit(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(corvane::decode_bmp(bmp_file()).data());
}

// The caller frees the surface.
SDL_Surface* peer_bmp_argb(const std::string& file) {
  SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  if (!loaded) throw std::runtime_error(SDL_GetError());
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) throw std::runtime_error(SDL_GetError());
  return converted;
}

void BM_peer_bmp_24bit__sdl(benchmark::State& state) {
  const std::string& file = bmp_file();
  for (auto _ : state) {
    SDL_Surface* converted = peer_bmp_argb(file);
    benchmark::DoNotOptimize(converted->pixels);
    SDL_FreeSurface(converted);
  }
}

// Both decoders must give the same pixels. Ours stores premultiplied colour
// under a transparency byte (0xTTRRGGBB); libpng's straight RGBA is put into
// that form with the same rounding, and SDL's opaque ARGB has its alpha byte
// turned into transparency.
bool same_pixels() {
  const corvane::pixel_array png = corvane::decode_png(png_file());
  const std::vector<png_byte> rgba = peer_png_rgba(png_file());
  const corvane::pixel_array bmp = corvane::decode_bmp(bmp_file());
  SDL_Surface* argb = peer_bmp_argb(bmp_file());
  bool same = png.width() == side && png.height() == side && bmp.width() == side && bmp.height() == side;
  for (int y = 0; same && y < side; ++y)
    for (int x = 0; same && x < side; ++x) {
      const png_byte* p = &rgba[(std::size_t(y) * side + x) * 4];
      const unsigned int a = p[3];
      const auto c = [a](unsigned int v) { return a == 255 ? v : v * a / 255; };
      const unsigned int peer_png = (255 - a) << 24 | c(p[0]) << 16 | c(p[1]) << 8 | c(p[2]);
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      same = png(x, y) == peer_png && bmp(x, y) == (row[x] ^ 0xff000000u);
    }
  SDL_FreeSurface(argb);
  return same;
}

// Seven repetitions each, interleaved, compared by their medians: one run
// of each side after the other lands them in different spells of the
// machine's load, which moved the ratio by a third between rounds.
BENCHMARK(BM_ours_png_rgba)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_peer_png_rgba__libpng)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_ours_bmp_24bit)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_peer_bmp_24bit__sdl)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  if (!same_pixels()) {
    std::fprintf(stderr, "the two sides decode different pixels\n");
    return 1;
  }
  // Both decoders run on this thread alone, so CPU time measures them best.
  return corvane::bench::compare_main(argc, argv,
                                      {.cpu_time = true, .interleave = true, .targets = {{"png_rgba", 0.9}, {"bmp_24bit", 0.80}}});
}
