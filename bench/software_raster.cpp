// Full-frame 640 x 480 rectangle operations of the software rasterizer
// against pixman (pixman_image_composite32 SRC, OVER, ADD) and SDL's
// SDL_BlitSurface, on the same pixels. Sources are translucent throughout,
// so the blend loops cannot skip blocks of opaque or clear pixels. Pixman
// has no subtraction, so subtract is set against ADD, and the light-mixed
// pair operations against OVER through a mask (three planes read per
// pixel, as ours).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

#include "quorvellis/rect_pipeline.hpp"
#include "support/compare_main.hpp"

namespace {

using corvane::quorvellis::color;
using corvane::quorvellis::pixel_op;

constexpr int width = 640;
constexpr int height = 480;
constexpr int pixels = width * height;

// Premultiplied, transparency 0xTT; pixman and SDL read 0xAA = 0xTT ^ 0xff.
std::vector<color> translucent_frame(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<color> frame(pixels);
  for (color& p : frame) {
    const unsigned t = rng() & 0xff;
    const auto c = [&] { return static_cast<unsigned>(rng() % (256 - t)); };
    const unsigned r = c(), g = c(), b = c();
    p = t << 24 | r << 16 | g << 8 | b;
  }
  return frame;
}

std::vector<color> with_alpha_bytes(std::vector<color> frame) {
  for (color& p : frame) p ^= 0xff000000;
  return frame;
}

std::vector<color> mixed_light(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<color> light(pixels);
  for (color& l : light) l = (rng() & 0x00ffffff) | 0x00010101;
  return light;
}

std::vector<color> keyed_frame() {
  std::vector<color> frame = translucent_frame(7);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = (i / 7) % 3 == 0 ? 0xff000000 : frame[i] & 0x00ffffff;
  return frame;
}

void count_pixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * 4);
}

// Ours: the operation's rectangle loop over the whole frame.
void run_ours(benchmark::State& state, pixel_op op, const std::vector<color>& unlit, const std::vector<color>& lit) {
  std::vector<color> dst = translucent_frame(1);
  const std::vector<color> light = mixed_light(2);
  const auto loop = corvane::quorvellis::rect_op[static_cast<std::size_t>(op)];
  for (auto _ : state) {
    loop(dst.data(), light.data(), width, unlit.data(), lit.data(), width, width, height);
    benchmark::DoNotOptimize(dst.data());
  }
  count_pixels(state);
}

pixman_image_t* pixman_image(std::vector<color>& frame) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, frame.data(), width * 4);
}

void run_pixman(benchmark::State& state, pixman_op_t op, std::vector<color> source, bool masked) {
  std::vector<color> dst = with_alpha_bytes(translucent_frame(1));
  // The light values with a partial alpha, so that no pixel is skipped.
  std::vector<color> mask = mixed_light(2);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] |= (0x01000000u + 0x3d000000u * (i % 4)) & 0xff000000u;
  pixman_image_t* src_image = pixman_image(source);
  pixman_image_t* dst_image = pixman_image(dst);
  pixman_image_t* mask_image = masked ? pixman_image(mask) : nullptr;
  for (auto _ : state) {
    pixman_image_composite32(op, src_image, mask_image, dst_image, 0, 0, 0, 0, 0, 0, width, height);
    benchmark::DoNotOptimize(dst.data());
  }
  if (mask_image) pixman_image_unref(mask_image);
  pixman_image_unref(dst_image);
  pixman_image_unref(src_image);
  count_pixels(state);
}

SDL_Surface* sdl_surface(std::vector<color>& frame) {
  return SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
}

void run_sdl(benchmark::State& state, SDL_BlendMode mode, std::vector<color> source, bool keyed) {
  std::vector<color> dst = with_alpha_bytes(translucent_frame(1));
  SDL_Surface* src_surface = sdl_surface(source);
  SDL_Surface* dst_surface = sdl_surface(dst);
  SDL_SetSurfaceBlendMode(src_surface, mode);
  if (keyed) SDL_SetColorKey(src_surface, SDL_TRUE, 0x00000000);
  for (auto _ : state) {
    SDL_BlitSurface(src_surface, nullptr, dst_surface, nullptr);
    benchmark::DoNotOptimize(dst.data());
  }
  SDL_FreeSurface(dst_surface);
  SDL_FreeSurface(src_surface);
  count_pixels(state);
}

const std::vector<color>& source_frame() {
  static const std::vector<color> frame = translucent_frame(3);
  return frame;
}

const std::vector<color>& lit_frame() {
  static const std::vector<color> frame = translucent_frame(4);
  return frame;
}

void BM_ours_copy(benchmark::State& state) { run_ours(state, pixel_op::copy, source_frame(), source_frame()); }
void BM_peer_copy__pixman(benchmark::State& state) {
  run_pixman(state, PIXMAN_OP_SRC, with_alpha_bytes(source_frame()), false);
}
void BM_peer_copy__sdl(benchmark::State& state) {
  run_sdl(state, SDL_BLENDMODE_NONE, with_alpha_bytes(source_frame()), false);
}

// SDL keys on the colour 0 after the transparency byte became alpha 0.
void BM_ours_key(benchmark::State& state) { run_ours(state, pixel_op::key, keyed_frame(), keyed_frame()); }
void BM_peer_key__sdl(benchmark::State& state) {
  run_sdl(state, SDL_BLENDMODE_NONE, with_alpha_bytes(keyed_frame()), true);
}

void BM_ours_blend(benchmark::State& state) { run_ours(state, pixel_op::blend, source_frame(), source_frame()); }
void BM_peer_blend__pixman(benchmark::State& state) {
  run_pixman(state, PIXMAN_OP_OVER, with_alpha_bytes(source_frame()), false);
}
void BM_peer_blend__sdl(benchmark::State& state) {
  run_sdl(state, SDL_BLENDMODE_BLEND, with_alpha_bytes(source_frame()), false);
}

void BM_ours_add(benchmark::State& state) { run_ours(state, pixel_op::add, source_frame(), source_frame()); }
void BM_peer_add__pixman(benchmark::State& state) {
  run_pixman(state, PIXMAN_OP_ADD, with_alpha_bytes(source_frame()), false);
}

void BM_ours_subtract(benchmark::State& state) {
  run_ours(state, pixel_op::subtract, source_frame(), source_frame());
}
void BM_peer_subtract__pixman_add(benchmark::State& state) {
  run_pixman(state, PIXMAN_OP_ADD, with_alpha_bytes(source_frame()), false);
}

void BM_ours_copy_pair(benchmark::State& state) {
  run_ours(state, pixel_op::copy_pair, source_frame(), lit_frame());
}
void BM_peer_copy_pair__pixman_masked_over(benchmark::State& state) {
  run_pixman(state, PIXMAN_OP_OVER, with_alpha_bytes(source_frame()), true);
}

void BM_ours_blend_pair(benchmark::State& state) {
  run_ours(state, pixel_op::blend_pair, source_frame(), lit_frame());
}
void BM_peer_blend_pair__pixman_masked_over(benchmark::State& state) {
  run_pixman(state, PIXMAN_OP_OVER, with_alpha_bytes(source_frame()), true);
}

BENCHMARK(BM_ours_copy);
BENCHMARK(BM_peer_copy__pixman);
BENCHMARK(BM_peer_copy__sdl);
BENCHMARK(BM_ours_key);
BENCHMARK(BM_peer_key__sdl);
BENCHMARK(BM_ours_blend);
BENCHMARK(BM_peer_blend__pixman);
BENCHMARK(BM_peer_blend__sdl);
BENCHMARK(BM_ours_add);
BENCHMARK(BM_peer_add__pixman);
BENCHMARK(BM_ours_subtract);
BENCHMARK(BM_peer_subtract__pixman_add);
BENCHMARK(BM_ours_copy_pair);
BENCHMARK(BM_peer_copy_pair__pixman_masked_over);
BENCHMARK(BM_ours_blend_pair);
BENCHMARK(BM_peer_blend_pair__pixman_masked_over);

}  // namespace

CORVANE_BENCHMARK_COMPARE_MAIN()
