// A frame of tiles and one rotated textured quad through the software
// rasterizer's quad entry, against SDL's software renderer drawing the same
// pixels: SDL_RenderCopy for the tiles, SDL_RenderGeometry for the quad.
//
// The tile frame is three layers of 40 x 30 tiles of 16 x 16 on 640 x 480:
// an opaque ground layer, then two layers of tiles with opaque and fully
// transparent pixels (keyed by us, alpha-blended by SDL). The rotated quad
// is an opaque 256 x 256 texture turned by 30 degrees, covering half the
// frame. Before timing, both sides must draw the same frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/quad_from_rects.hpp"
#include "quorvellis/raster_front.hpp"
#include "support/compare_main.hpp"

namespace {

using corvane::quorvellis::bitmap;
using corvane::quorvellis::color;
using corvane::quorvellis::quad_vertex;
using corvane::quorvellis::quad_vertices;
using corvane::quorvellis::rect;
using corvane::quorvellis::render_options;

constexpr int width = 640;
constexpr int height = 480;
constexpr int tile = 16;
constexpr int atlas_tiles = 16;  // per side: a 256 x 256 atlas
constexpr int atlas_size = tile * atlas_tiles;
constexpr int layers = 3;
constexpr int columns = width / tile;
constexpr int rows = height / tile;

// Transparency bytes: every pixel opaque, or (keyed) a quarter of them
// fully transparent in blobs.
std::vector<color> atlas_pixels(std::uint32_t seed, bool keyed) {
  std::mt19937 rng(seed);
  std::vector<color> pixels(std::size_t(atlas_size) * atlas_size);
  for (int y = 0; y < atlas_size; ++y)
    for (int x = 0; x < atlas_size; ++x) {
      color p = rng() & 0x00ffffff;
      if (keyed && ((x / 3) + (y / 5)) % 4 == 0) p = 0xff000000;
      pixels[std::size_t(y) * atlas_size + x] = p;
    }
  return pixels;
}

bitmap atlas_bitmap(const std::vector<color>& pixels) {
  bitmap b(atlas_size, atlas_size);
  for (int y = 0; y < atlas_size; ++y)
    std::copy_n(pixels.data() + std::size_t(y) * atlas_size, atlas_size, b.row(y));
  return b;
}

// SDL reads alpha where we store transparency.
SDL_Surface* sdl_surface_of(const std::vector<color>& pixels) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, atlas_size, atlas_size, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < atlas_size; ++y) {
    auto* row = reinterpret_cast<color*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < atlas_size; ++x) row[x] = pixels[std::size_t(y) * atlas_size + x] ^ 0xff000000;
  }
  return surface;
}

// The atlas tile drawn at (column, row) of a layer.
rect<int> tile_source(int layer, int column, int row) {
  const int index = (column * 7 + row * 13 + layer * 5) % (atlas_tiles * atlas_tiles);
  const int x = (index % atlas_tiles) * tile, y = (index / atlas_tiles) * tile;
  return {x, y, x + tile, y + tile};
}

const std::vector<std::vector<color>>& layer_pixels() {
  static const std::vector<std::vector<color>> pixels = {atlas_pixels(1, false), atlas_pixels(2, true),
                                                          atlas_pixels(3, true)};
  return pixels;
}

// The rotated quad's corners in target pixels, and its texture corners.
struct rotated_corner {
  float x, y, u, v;
};

std::vector<rotated_corner> rotated_quad() {
  // A square of half the frame's area, turned by 30 degrees about the centre.
  const double side = std::sqrt(width * height / 2.0);
  const double angle = std::numbers::pi / 6;
  const double c = std::cos(angle), s = std::sin(angle);
  const double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
  std::vector<rotated_corner> quad;
  for (const auto& k : corners) {
    const double x = k[0] * side, y = k[1] * side;
    quad.push_back({float(width / 2.0 + x * c - y * s), float(height / 2.0 + x * s + y * c),
                    float((k[0] + 0.5) * atlas_size), float((k[1] + 0.5) * atlas_size)});
  }
  return quad;
}

struct our_target {
  std::vector<color> colour = std::vector<color>(std::size_t(width) * height, 0x00000000);
  std::vector<color> light = std::vector<color>(std::size_t(width) * height, 0);
};

void count_pixels(benchmark::State& state, std::int64_t per_iteration) {
  state.SetItemsProcessed(state.iterations() * per_iteration);
}

std::vector<bitmap> our_atlases() {
  std::vector<bitmap> atlases;
  for (const auto& pixels : layer_pixels()) atlases.push_back(atlas_bitmap(pixels));
  return atlases;
}

void draw_our_tile_frame(our_target& target, const std::vector<bitmap>& atlases) {
  const render_options options;
  for (int layer = 0; layer < layers; ++layer)
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const rect<int> source = tile_source(layer, column, row);
        const rect<float> dst{float(column * tile), float(row * tile), float(column * tile + tile),
                              float(row * tile + tile)};
        const rect<float> src{float(source.x0), float(source.y0), float(source.x1), float(source.y1)};
        corvane::quorvellis::sw_draw_quad(target.colour.data(), target.light.data(), width, {width, height},
                                          corvane::quorvellis::quad_from_rects(dst, src, options),
                                          atlases[std::size_t(layer)].data(), options);
      }
}

void BM_ours_tile_frame(benchmark::State& state) {
  our_target target;
  const std::vector<bitmap> atlases = our_atlases();
  for (auto _ : state) {
    draw_our_tile_frame(target, atlases);
    benchmark::DoNotOptimize(target.colour.data());
  }
  count_pixels(state, std::int64_t{layers} * width * height);
}

struct sdl_target {
  sdl_target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Opaque black, as our target starts.
    SDL_FillRect(surface, nullptr, 0xff000000);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~sdl_target() {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Texture* texture(const std::vector<color>& pixels, SDL_BlendMode mode) {
    SDL_Surface* s = sdl_surface_of(pixels);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, mode);
    textures.push_back(t);
    return t;
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::vector<SDL_Texture*> textures;
};

std::vector<SDL_Texture*> sdl_atlases(sdl_target& target) {
  std::vector<SDL_Texture*> atlases;
  for (int layer = 0; layer < layers; ++layer)
    atlases.push_back(target.texture(layer_pixels()[std::size_t(layer)],
                                     layer == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND));
  return atlases;
}

void draw_sdl_tile_frame(sdl_target& target, const std::vector<SDL_Texture*>& atlases) {
  for (int layer = 0; layer < layers; ++layer)
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const rect<int> source = tile_source(layer, column, row);
        const SDL_Rect src{source.x0, source.y0, tile, tile};
        const SDL_Rect dst{column * tile, row * tile, tile, tile};
        SDL_RenderCopy(target.renderer, atlases[std::size_t(layer)], &src, &dst);
      }
  SDL_RenderFlush(target.renderer);
}

void BM_peer_tile_frame__sdl_render_copy(benchmark::State& state) {
  sdl_target target;
  const std::vector<SDL_Texture*> atlases = sdl_atlases(target);
  for (auto _ : state) {
    draw_sdl_tile_frame(target, atlases);
    benchmark::DoNotOptimize(target.surface->pixels);
  }
  count_pixels(state, std::int64_t{layers} * width * height);
}

quad_vertices our_rotated_quad() {
  quad_vertices quad;
  const std::vector<rotated_corner> corners = rotated_quad();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto fixed = [](float value) { return static_cast<std::int32_t>(std::lround(value * 65536.0)); };
    quad[i] = quad_vertex{fixed(corners[i].x), fixed(corners[i].y), fixed(corners[i].u), fixed(corners[i].v)};
  }
  return quad;
}

void BM_ours_rotated_quad(benchmark::State& state) {
  our_target target;
  const bitmap texture = atlas_bitmap(layer_pixels()[0]);
  const quad_vertices quad = our_rotated_quad();
  for (auto _ : state) {
    corvane::quorvellis::sw_draw_quad(target.colour.data(), target.light.data(), width, {width, height}, quad,
                                      texture.data(), render_options());
    benchmark::DoNotOptimize(target.colour.data());
  }
  count_pixels(state, std::int64_t{width} * height / 2);
}

struct sdl_rotated_quad {
  explicit sdl_rotated_quad(sdl_target& target) : texture(target.texture(layer_pixels()[0], SDL_BLENDMODE_NONE)) {
    for (const rotated_corner& c : rotated_quad())
      vertices.push_back({{c.x, c.y}, {255, 255, 255, 255}, {c.u / atlas_size, c.v / atlas_size}});
  }
  void draw(sdl_target& target) const {
    static const int indices[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(target.renderer, texture, vertices.data(), 4, indices, 6);
    SDL_RenderFlush(target.renderer);
  }

  SDL_Texture* texture;
  std::vector<SDL_Vertex> vertices;
};

void BM_peer_rotated_quad__sdl_render_geometry(benchmark::State& state) {
  sdl_target target;
  const sdl_rotated_quad quad(target);
  for (auto _ : state) {
    quad.draw(target);
    benchmark::DoNotOptimize(target.surface->pixels);
  }
  count_pixels(state, std::int64_t{width} * height / 2);
}

// Our pixels that match none of SDL's within `reach` pixels of the same
// place; SDL's alpha byte is turned into our transparency byte first.
std::int64_t unmatched_pixels(const our_target& ours, const sdl_target& peer, int reach) {
  const auto peer_pixel = [&peer](int x, int y) {
    const auto* row = reinterpret_cast<const color*>(static_cast<const std::uint8_t*>(peer.surface->pixels) +
                                                     y * peer.surface->pitch);
    return row[x] ^ 0xff000000;
  };
  std::int64_t unmatched = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const color wanted = ours.colour[std::size_t(y) * width + x];
      bool found = false;
      for (int py = std::max(0, y - reach); !found && py <= std::min(height - 1, y + reach); ++py)
        for (int px = std::max(0, x - reach); !found && px <= std::min(width - 1, x + reach); ++px)
          found = peer_pixel(px, py) == wanted;
      unmatched += !found;
    }
  return unmatched;
}

// The tile frames must be identical: tiles are not scaled, and keyed pixels
// are fully opaque or fully transparent, which SDL's blending copies or
// skips exactly. In the rotated quad the two rasterizers place texel
// boundaries up to two pixels apart, and SDL leaves out the outermost texels
// along the edges: each of our pixels must be one of SDL's within two
// pixels of it, except at most 2 % of the quad's (about 1 % miss, all on
// its edges).
bool same_frames() {
  our_target our_tiles, our_quad;
  sdl_target peer_tiles, peer_quad;
  draw_our_tile_frame(our_tiles, our_atlases());
  draw_sdl_tile_frame(peer_tiles, sdl_atlases(peer_tiles));
  const std::int64_t tile_differences = unmatched_pixels(our_tiles, peer_tiles, 0);
  const bitmap texture = atlas_bitmap(layer_pixels()[0]);
  corvane::quorvellis::sw_draw_quad(our_quad.colour.data(), our_quad.light.data(), width, {width, height},
                                    our_rotated_quad(), texture.data(), render_options());
  sdl_rotated_quad(peer_quad).draw(peer_quad);
  const std::int64_t quad_differences = unmatched_pixels(our_quad, peer_quad, 2);
  return tile_differences == 0 && quad_differences <= std::int64_t{width} * height / 2 / 50;
}

BENCHMARK(BM_ours_tile_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_peer_tile_frame__sdl_render_copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ours_rotated_quad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_peer_rotated_quad__sdl_render_geometry)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!same_frames()) {
    std::fprintf(stderr, "the two sides draw different frames\n");
    return 1;
  }
  corvane::bench::compare_options options;
  options.targets = {{"tile_frame", 1.5}, {"rotated_quad", 2.0}};
  return corvane::bench::compare_main(argc, argv, options);
}
