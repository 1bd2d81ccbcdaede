// A full 640 x 480 view of a four-layer tile map of 32 x 32 tiles (21 x 16
// cells seen; a third of them without a layer-3 tile: about 1,230 draws)
// through TileMap::draw and the software rasterizer into a bitmap, against
// SDL's software renderer drawing the same tiles at the same places from one
// texture with SDL_RenderCopy. A third case times the map walk alone,
// drawing into a null target of the screen's size: what TileMap::draw costs
// besides the pixels.
//
// Layer 0 is opaque ground; layers 1 to 3 have opaque and fully transparent
// pixels, so both sides blend to the same colours. Before timing, one frame
// of each side is compared pixel by pixel.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/ui/render_contexts.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "quorvellis/bitmap.hpp"
#include "quorvellis/null_render_target.hpp"
#include "support/compare_main.hpp"
#include "support/tile_content.hpp"

namespace {

using namespace corvane::vantrel;
using corvane::quorvellis::color;

constexpr int screen_w = 640;
constexpr int screen_h = 480;
constexpr int tile = 32;
constexpr int pictures_per_side = 8;  // a 256 x 256 atlas of 64 pictures
constexpr int picture_count = pictures_per_side * pictures_per_side;
constexpr int map_w = 40;
constexpr int map_h = 30;
// Not on a tile boundary, so 21 x 16 cells show.
constexpr int view_x = 45;
constexpr int view_y = 23;

// Pictures 0..15 opaque ground, the rest keyed: a quarter of their pixels
// fully transparent, in blobs.
std::vector<color> picture_pixels(int n) {
  std::mt19937 rng(static_cast<std::uint32_t>(n) + 1);
  std::vector<color> pixels(std::size_t(tile) * tile);
  for (int y = 0; y < tile; ++y)
    for (int x = 0; x < tile; ++x) {
      color p = rng() & 0x00ffffff;
      if (n >= 16 && ((x / 3) + (y / 5) + n) % 4 == 0) p = 0xff000000;
      pixels[std::size_t(y) * tile + std::size_t(x)] = p;
    }
  return pixels;
}

// Cells repeat a pattern of 200 kinds, each a character of the map's grid.
constexpr int cell_kinds = 200;

int kind_at(int column, int row) { return (column * 7 + row * 3) % cell_kinds; }

// The tile (= picture) of a layer in a kind of cell; -1 for none. Layer 3
// is sparse, as upper layers are.
int tile_of(int kind, int layer) {
  if (layer == 0) return kind % 16;
  if (layer == 3 && kind % 3 == 0) return -1;
  return 16 + (kind * 5 + layer * 17) % (picture_count - 16);
}

// The set and the map, written to a folder and mounted into the archive.
// The caches keep what the first instance loaded, so later ones get the same
// map.
class mounted_map {
 public:
  mounted_map() {
    corvane::content::tile_set_file set(tile, tile);
    for (int n = 0; n < picture_count; ++n) {
      set.add_picture(picture_pixels(n));
      set.add_tile(n, {static_cast<std::uint16_t>(n + 1)});
    }
    files.put_tileset("bench", set);
    std::map<char, corvane::content::map_cell_legend> legend;
    for (int kind = 0; kind < cell_kinds; ++kind)
      for (int layer = 0; layer < map_layer_count; ++layer)
        legend[static_cast<char>(kind)].tiles[static_cast<std::size_t>(layer)] = tile_of(kind, layer);
    std::vector<std::string> rows(map_h, std::string(map_w, ' '));
    for (int row = 0; row < map_h; ++row)
      for (int column = 0; column < map_w; ++column)
        rows[std::size_t(row)][std::size_t(column)] = static_cast<char>(kind_at(column, row));
    files.put_map("bench", corvane::content::tile_map_file("bench", rows, legend));
    map = get_tilemap("bench");
    if (map->width() != map_w || map->tileset()->tile_slots() != picture_count) std::abort();
  }

  boost::shared_ptr<TileMap> map;

 private:
  corvane::vantrel::testing::tile_content files;
};

// The game screen bound to a 640 x 480 bitmap, or to a null target of that
// size, while it lives.
template <class Target>
class bound_screen {
 public:
  template <class... Args>
  explicit bound_screen(Args... args) : target(args...) {
    screen_context = corvane::quorvellis::render_context(target);
  }
  ~bound_screen() { screen_context = corvane::quorvellis::render_context(); }

  Target target;
};

using bitmap_screen = bound_screen<corvane::quorvellis::bitmap>;
using null_screen = bound_screen<corvane::quorvellis::null_render_target>;

void draw_ours(const TileMap& map) { map.draw_pixels(view_x, view_y, 0, 0); }

// SDL's side: the pictures in one atlas texture, the screen an ARGB surface.
class sdl_screen {
 public:
  sdl_screen() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, screen_w, screen_h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    const int side = tile * pictures_per_side;
    SDL_Surface* atlas_pixels = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int n = 0; n < picture_count; ++n) {
      const std::vector<color> pixels = picture_pixels(n);
      const SDL_Rect at = picture_rect(n);
      for (int y = 0; y < tile; ++y) {
        auto* row = reinterpret_cast<color*>(static_cast<std::uint8_t*>(atlas_pixels->pixels) +
                                             (at.y + y) * atlas_pixels->pitch) + at.x;
        // SDL reads alpha where we store transparency.
        for (int x = 0; x < tile; ++x) row[x] = pixels[std::size_t(y) * tile + std::size_t(x)] ^ 0xff000000;
      }
    }
    atlas = SDL_CreateTextureFromSurface(renderer, atlas_pixels);
    SDL_FreeSurface(atlas_pixels);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  }
  ~sdl_screen() {
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  sdl_screen(const sdl_screen&) = delete;
  sdl_screen& operator=(const sdl_screen&) = delete;

  // The same cells, layers and places as TileMap::draw.
  void draw() {
    const int first_column = view_x / tile, first_row = view_y / tile;
    for (int y = -(view_y % tile), row = first_row; y < screen_h; y += tile, ++row)
      for (int x = -(view_x % tile), column = first_column; x < screen_w; x += tile, ++column) {
        const int kind = kind_at(column % map_w, row % map_h);
        for (int layer = 0; layer < map_layer_count; ++layer) {
          const int t = tile_of(kind, layer);
          if (t < 0) continue;
          const SDL_Rect src = picture_rect(t);
          const SDL_Rect dst{x, y, tile, tile};
          SDL_RenderCopy(renderer, atlas, &src, &dst);
        }
      }
    SDL_RenderFlush(renderer);
  }

  color pixel(int x, int y) const {
    return reinterpret_cast<const color*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
  }

  SDL_Surface* surface;

 private:
  static SDL_Rect picture_rect(int n) {
    return {n % pictures_per_side * tile, n / pictures_per_side * tile, tile, tile};
  }

  SDL_Renderer* renderer;
  SDL_Texture* atlas;
};

// Where one frame of each side first differs in colour; empty when they
// agree everywhere.
std::string first_difference() {
  const mounted_map content;
  bitmap_screen ours(screen_w, screen_h);
  draw_ours(*content.map);
  sdl_screen peer;
  peer.draw();
  for (int y = 0; y < screen_h; ++y)
    for (int x = 0; x < screen_w; ++x)
      if ((ours.target.pixel(x, y) & 0x00ffffff) != (peer.pixel(x, y) & 0x00ffffff))
        return "frames differ at " + std::to_string(x) + ", " + std::to_string(y);
  return {};
}

// Checked once, before the first timing.
bool frames_match(benchmark::State& state) {
  static const std::string difference = first_difference();
  if (!difference.empty()) state.SkipWithError(difference.c_str());
  return difference.empty();
}

void BM_ours_map_frame(benchmark::State& state) {
  if (!frames_match(state)) return;
  const mounted_map content;
  bitmap_screen screen(screen_w, screen_h);
  for (auto _ : state) {
    draw_ours(*content.map);
    benchmark::DoNotOptimize(screen.target.data());
  }
}

void BM_peer_map_frame__sdl_render_copy(benchmark::State& state) {
  if (!frames_match(state)) return;
  sdl_screen peer;
  for (auto _ : state) {
    peer.draw();
    benchmark::DoNotOptimize(peer.surface->pixels);
  }
}

void BM_ours_map_walk(benchmark::State& state) {
  const mounted_map content;
  null_screen screen(screen_w, screen_h);
  for (auto _ : state) draw_ours(*content.map);
}

// Five repetitions each, interleaved and compared by their medians, so the
// walk's share of the frame holds on a shared machine too.
BENCHMARK(BM_ours_map_frame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_peer_map_frame__sdl_render_copy)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ours_map_walk)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return corvane::bench::compare_main(argc, argv,
                                      {.cpu_time = true, .interleave = true, .targets = {{"map_frame", 1.0}}});
}
