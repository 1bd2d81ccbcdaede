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

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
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

// SDL blends straight (not premultiplied) alpha: the same colours divided
// by their alpha, so that its blend computes ours up to rounding.
std::vector<color> straight_alpha(const std::vector<color>& premultiplied) {
  std::vector<color> frame = with_alpha_bytes(premultiplied);
  for (color& p : frame) {
    const unsigned a = p >> 24;
    auto channel = [&](int shift) {
      const unsigned c = (p >> shift) & 0xff;
      return (a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a)) << shift;
    };
    p = a << 24 | channel(16) | channel(8) | channel(0);
  }
  return frame;
}

std::vector<color> mixed_light(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<color> light(pixels);
  for (color& l : light) l = (rng() & 0x00ffffff) | 0x00010101;
  return light;
}

// Opaque pixels never pure black: SDL keys on the colour bits alone, so it
// would skip those too, where ours keys on the whole pixel.
std::vector<color> keyed_frame() {
  std::vector<color> frame = translucent_frame(7);
  for (std::size_t i = 0; i < frame.size(); ++i)
    frame[i] = (i / 7) % 3 == 0 ? 0xff000000 : (frame[i] & 0x00ffffff) | 0x00000001;
  return frame;
}

void count_pixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * 4);
}

// Each side's operation over the frame the timed loop starts from: apply()
// once per iteration, dst after one apply for the output check.

// Ours: the operation's rectangle loop over the whole frame.
class ours_op {
 public:
  ours_op(pixel_op op, const std::vector<color>& unlit, const std::vector<color>& lit)
      : dst(translucent_frame(1)), light(mixed_light(2)), unlit(unlit), lit(lit),
        loop(corvane::quorvellis::rect_op[static_cast<std::size_t>(op)]) {}
  void apply() { loop(dst.data(), light.data(), width, unlit.data(), lit.data(), width, width, height); }

  std::vector<color> dst;

 private:
  const std::vector<color> light;
  const std::vector<color>& unlit;
  const std::vector<color>& lit;
  corvane::quorvellis::rect_fn loop;
};

pixman_image_t* pixman_image(std::vector<color>& frame) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, frame.data(), width * 4);
}

class pixman_op {
 public:
  pixman_op(pixman_op_t op, std::vector<color> source_frame, bool masked)
      : dst(with_alpha_bytes(translucent_frame(1))), op(op), source(std::move(source_frame)), mask(mixed_light(2)) {
    // The light values with a partial alpha, so that no pixel is skipped.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] |= (0x01000000u + 0x3d000000u * (i % 4)) & 0xff000000u;
    src_image = pixman_image(source);
    dst_image = pixman_image(dst);
    mask_image = masked ? pixman_image(mask) : nullptr;
  }
  ~pixman_op() {
    if (mask_image) pixman_image_unref(mask_image);
    pixman_image_unref(dst_image);
    pixman_image_unref(src_image);
  }
  pixman_op(const pixman_op&) = delete;
  pixman_op& operator=(const pixman_op&) = delete;
  void apply() { pixman_image_composite32(op, src_image, mask_image, dst_image, 0, 0, 0, 0, 0, 0, width, height); }

  std::vector<color> dst;

 private:
  pixman_op_t op;
  std::vector<color> source, mask;
  pixman_image_t *src_image, *dst_image, *mask_image;
};

SDL_Surface* sdl_surface(std::vector<color>& frame) {
  return SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
}

class sdl_op {
 public:
  sdl_op(SDL_BlendMode mode, std::vector<color> source_frame, bool keyed)
      : dst(with_alpha_bytes(translucent_frame(1))), source(std::move(source_frame)),
        src_surface(sdl_surface(source)), dst_surface(sdl_surface(dst)) {
    SDL_SetSurfaceBlendMode(src_surface, mode);
    if (keyed) SDL_SetColorKey(src_surface, SDL_TRUE, 0x00000000);
  }
  ~sdl_op() {
    SDL_FreeSurface(dst_surface);
    SDL_FreeSurface(src_surface);
  }
  sdl_op(const sdl_op&) = delete;
  sdl_op& operator=(const sdl_op&) = delete;
  void apply() { SDL_BlitSurface(src_surface, nullptr, dst_surface, nullptr); }

  std::vector<color> dst;

 private:
  std::vector<color> source;
  SDL_Surface *src_surface, *dst_surface;
};

template <typename Op>
void run(benchmark::State& state, Op& op) {
  for (auto _ : state) {
    op.apply();
    benchmark::DoNotOptimize(op.dst.data());
  }
  count_pixels(state);
}

void run_ours(benchmark::State& state, pixel_op op, const std::vector<color>& unlit, const std::vector<color>& lit) {
  ours_op o(op, unlit, lit);
  run(state, o);
}

void run_pixman(benchmark::State& state, pixman_op_t op, std::vector<color> source, bool masked) {
  pixman_op p(op, std::move(source), masked);
  run(state, p);
}

void run_sdl(benchmark::State& state, SDL_BlendMode mode, std::vector<color> source, bool keyed) {
  sdl_op p(mode, std::move(source), keyed);
  run(state, p);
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
  run_sdl(state, SDL_BLENDMODE_BLEND, straight_alpha(source_frame()), false);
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

// The largest difference in a channel between our frame (transparency
// byte) and a peer's (alpha byte) after one application each; the alpha
// byte only when with_alpha.
int largest_difference(const std::vector<color>& ours, const std::vector<color>& peer, bool with_alpha) {
  int largest = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const color a = ours[i] ^ 0xff000000u, b = peer[i];
    for (int shift = 0; shift < (with_alpha ? 32 : 24); shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
      largest = std::max(largest, d < 0 ? -d : d);
    }
  }
  return largest;
}

template <typename Peer, typename... PeerArgs>
int difference_after_one(bool with_alpha, pixel_op op, const std::vector<color>& source, PeerArgs&&... peer_args) {
  ours_op o(op, source, source);
  o.apply();
  Peer p(std::forward<PeerArgs>(peer_args)...);
  p.apply();
  return largest_difference(o.dst, p.dst, with_alpha);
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

// Where a peer computes the same operation, both must give the same frame
// before anything is timed: exactly for the copies and the key; within 1 per
// channel for blend against pixman and 3 against SDL (from straight alpha,
// with its shift-by-8 products), which round their own way; add exactly in
// the colour channels only, as pixman also adds the alphas where ours keeps
// its own rule for the transparency byte. Subtract and the light-mixed pairs have no equal
// in either library (their peers stand in for work of the same size), so
// they are not compared.
int main(int argc, char** argv) {
  const std::vector<color>& src = source_frame();
  const std::vector<color> keyed = keyed_frame();
  struct check {
    const char* name;
    int difference, tolerance;
  } checks[] = {
      {"copy (pixman)", difference_after_one<pixman_op>(true, pixel_op::copy, src, PIXMAN_OP_SRC, with_alpha_bytes(src), false), 0},
      {"copy (SDL)", difference_after_one<sdl_op>(true, pixel_op::copy, src, SDL_BLENDMODE_NONE, with_alpha_bytes(src), false), 0},
      {"key (SDL)", difference_after_one<sdl_op>(true, pixel_op::key, keyed, SDL_BLENDMODE_NONE, with_alpha_bytes(keyed), true), 0},
      {"blend (pixman)", difference_after_one<pixman_op>(true, pixel_op::blend, src, PIXMAN_OP_OVER, with_alpha_bytes(src), false), 1},
      {"blend (SDL)", difference_after_one<sdl_op>(true, pixel_op::blend, src, SDL_BLENDMODE_BLEND, straight_alpha(src), false), 3},
      {"add (pixman)", difference_after_one<pixman_op>(false, pixel_op::add, src, PIXMAN_OP_ADD, with_alpha_bytes(src), false), 0},
  };
  bool agree = true;
  for (const check& c : checks) {
    std::fprintf(stderr, "%s: largest channel difference %d (allowed %d)\n", c.name, c.difference, c.tolerance);
    agree = agree && c.difference <= c.tolerance;
  }
  if (!agree) return 1;
  return corvane::bench::compare_main(argc, argv);
}
