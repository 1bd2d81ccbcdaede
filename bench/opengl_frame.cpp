// A title-like 640 x 480 frame drawn through OpenGL under Mesa: a two-layer
// tile map of 32 x 32 tiles (21 x 16 cells seen, about 670 quads), a menu
// window (a framed box over a fill) and seven lines of text (about 90 glyph
// quads), through our "opengl2" driver against SDL's OpenGL renderer given
// the same triangles with SDL_RenderGeometry, each in a window of its own in
// this process. SDL's side, with its batching on, runs twice: one call per
// quad, as the game hands our driver its quads, and one call per texture,
// batched by the caller.
// Each frame ends with its present; the swap interval is 0 on both sides.
//
// Every picture is keyed (transparency 0 or full), so both sides blend to
// the same colours; before timing, one frame of each side is read back and
// compared within the tolerance the driver comparisons allow. Each side
// also counts the heap allocations a frame makes, Mesa's included
// ("allocs/frame"): this program's malloc family counts and hands on to
// glibc's. Run under a
// virtual X server: xvfb-run -a -s "-screen 0 1280x1024x24" env
// SDL_VIDEODRIVER=x11 bench_opengl_frame
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cerrno>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/display_driver_registry.hpp"
#include "quorvellis/display_impl.hpp"
#include "quorvellis/native_bitmap.hpp"
#include "quorvellis/opengl/picture_comparison.hpp"
#include "quorvellis/quad_from_rects.hpp"
#include "support/compare_main.hpp"
#include "util/libs/sdl/sdl_system.hpp"

// Mesa allocates in its own threads too.
std::atomic<std::uint64_t> heap_allocations{0};

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t n) {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** p, std::size_t alignment, std::size_t n) {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  *p = __libc_memalign(alignment, n);
  return *p ? 0 : ENOMEM;
}
}

namespace {

namespace q = corvane::quorvellis;
using q::color;

constexpr int screen_w = 640;
constexpr int screen_h = 480;
constexpr int tile = 32;
constexpr int atlas_tiles = 8;  // a 256 x 256 atlas of 64 tiles
constexpr int glyph_w = 8;
constexpr int glyph_h = 12;
constexpr int glyphs = 96;  // 16 x 6 in a 128 x 72 font picture
constexpr color menu_fill = 0x00183050;

// Pixels as the game stores them: 0xTTRRGGBB, transparency in the top byte.
q::bitmap tile_atlas() {
  const int side = tile * atlas_tiles;
  q::bitmap b(side, side);
  std::mt19937 rng(7);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int n = y / tile * atlas_tiles + x / tile;
      color p = rng() & 0x00ffffff;
      // Tiles 0..15 opaque ground, the rest keyed overlays.
      if (n >= 16 && ((x / 3) + (y / 5) + n) % 4 != 0) p = 0xff000000;
      *b.pixel_ptr(x, y) = p;
    }
  return b;
}

// A 24 x 24 frame picture: an 8-pixel border around a transparent middle.
q::bitmap frame_picture() {
  q::bitmap b(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool border = x < 8 || x >= 16 || y < 8 || y >= 16;
      *b.pixel_ptr(x, y) = border ? 0x00a08040u + 0x00010101u * static_cast<color>((x + y) % 32) : 0xff000000u;
    }
  return b;
}

q::bitmap font_picture() {
  q::bitmap b(16 * glyph_w, 6 * glyph_h);
  std::mt19937 rng(11);
  for (int y = 0; y < b.size().y; ++y)
    for (int x = 0; x < b.size().x; ++x) *b.pixel_ptr(x, y) = (rng() % 3 == 0) ? 0x00f0f0e0u : 0xff000000u;
  return b;
}

struct textured_quad {
  int picture;  // 0 tiles, 1 frame, 2 font; -1 untextured
  q::rect<float> dst;
  q::rect<float> src;
  color fill = 0;
};

// The frame, in drawing order.
std::vector<textured_quad> title_frame() {
  std::vector<textured_quad> quads;
  const int view_x = 45, view_y = 23;
  for (int layer = 0; layer < 2; ++layer)
    for (int y = -(view_y % tile), row = view_y / tile; y < screen_h; y += tile, ++row)
      for (int x = -(view_x % tile), column = view_x / tile; x < screen_w; x += tile, ++column) {
        const int kind = (column * 7 + row * 3) % 200;
        const int t = layer == 0 ? kind % 16 : 16 + (kind * 5) % 48;
        const float sx = float(t % atlas_tiles * tile), sy = float(t / atlas_tiles * tile);
        quads.push_back({0, {float(x), float(y), float(x + tile), float(y + tile)}, {sx, sy, sx + tile, sy + tile}});
      }
  // The menu window: a fill, then the frame's nine parts around it.
  const float x0 = 200, y0 = 120, x1 = 440, y1 = 360;
  quads.push_back({-1, {x0 + 8, y0 + 8, x1 - 8, y1 - 8}, {}, menu_fill});
  const std::array<float, 4> xs{x0, x0 + 8, x1 - 8, x1}, ys{y0, y0 + 8, y1 - 8, y1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1) continue;
      const float sx = float(8 * i), sy = float(8 * j);
      quads.push_back({1, {xs[i], ys[j], xs[i + 1], ys[j + 1]}, {sx, sy, sx + 8, sy + 8}});
    }
  const char* lines[] = {"Play game", "Delete saved game", "Visit Website", "Settings", "Instructions", "View", "Quit"};
  float y = y0 + 24;
  for (const char* line : lines) {
    float x = x0 + 24;
    for (const char* c = line; *c; ++c, x += glyph_w) {
      const int g = (*c - 32) % glyphs;
      const float sx = float(g % 16 * glyph_w), sy = float(g / 16 * glyph_h);
      quads.push_back({2, {x, y, x + glyph_w, y + glyph_h}, {sx, sy, sx + glyph_w, sy + glyph_h}});
    }
    y += 28;
  }
  return quads;
}

struct pictures {
  std::array<q::bitmap, 3> bitmaps{tile_atlas(), frame_picture(), font_picture()};
  std::vector<textured_quad> frame = title_frame();
};

const pictures& content() {
  static const pictures p;
  return p;
}

q::display_settings window_settings(const char* title) {
  q::display_settings s(screen_w, screen_h);
  s.window_size = {screen_w, screen_h};
  s.full_screen = false;
  s.title = title;
  return s;
}

// Our side: the "opengl2" driver on its own window and context.
class ours {
 public:
  ours() {
    driver.reset(q::find_display_driver("opengl2")->factory(window_settings("ours")));
    context = SDL_GL_GetCurrentContext();
    SDL_GL_SetSwapInterval(0);
    for (const q::bitmap& b : content().bitmaps) natives.push_back(driver->create_native_bitmap(b));
  }
  ~ours() {
    for (q::native_bitmap* n : natives) delete n;
  }
  ours(const ours&) = delete;
  ours& operator=(const ours&) = delete;

  void draw() {
    SDL_GL_MakeCurrent(driver->window, context);
    driver->clear(q::clear_color_plane | q::clear_light_plane);
    for (const textured_quad& t : content().frame) {
      if (t.picture < 0) {
        driver->fill(t.dst, t.fill, q::render_options{});
      } else {
        driver->draw_quad(q::quad_from_rects(t.dst, t.src, q::render_options{}),
                          natives[std::size_t(t.picture)], q::render_options{});
      }
    }
  }
  corvane::pixel_array picture() { return q::testing::to_pixels(driver->screenshot()); }
  void present() { driver->present(); }

 private:
  std::unique_ptr<q::display_impl> driver;
  SDL_GLContext context = nullptr;
  std::vector<q::native_bitmap*> natives;
};

// SDL's side: its OpenGL renderer, the pictures as ARGB textures.
class peer {
 public:
  peer() {
    window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, screen_w, screen_h,
                              SDL_WINDOW_OPENGL);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a backend turns SDL's batching off unless it is asked for; the
    // game's own driver batches, so the peer does too, in both its cases.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") std::abort();
    for (const q::bitmap& b : content().bitmaps) {
      SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.size().x,
                                         b.size().y);
      std::vector<color> argb(std::size_t(b.size().x) * std::size_t(b.size().y));
      for (int y = 0; y < b.size().y; ++y)
        for (int x = 0; x < b.size().x; ++x) argb[std::size_t(y * b.size().x + x)] = b.pixel(x, y) ^ 0xff000000;
      SDL_UpdateTexture(t, nullptr, argb.data(), b.size().x * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      textures.push_back(t);
    }
  }
  ~peer() {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }
  peer(const peer&) = delete;
  peer& operator=(const peer&) = delete;

  // Quads of one picture in a row go to SDL together when `batched`.
  void draw(bool batched) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const std::vector<textured_quad>& frame = content().frame;
    for (std::size_t i = 0; i < frame.size();) {
      const int picture = frame[i].picture;
      vertices.clear();
      indices.clear();
      do {
        add(frame[i++]);
      } while (batched && i < frame.size() && frame[i].picture == picture);
      SDL_RenderGeometry(renderer, picture < 0 ? nullptr : textures[std::size_t(picture)], vertices.data(),
                         int(vertices.size()), indices.data(), int(indices.size()));
    }
  }
  corvane::pixel_array picture() {
    corvane::pixel_array pixels(0, 0, screen_w, screen_h);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), screen_w * 4);
    for (color& c : pixels.cells()) c &= 0x00ffffff;
    return pixels;
  }
  void present() { SDL_RenderPresent(renderer); }

 private:
  void add(const textured_quad& t) {
    const int first = int(vertices.size());
    const color c = t.picture < 0 ? t.fill : 0x00ffffff;
    const SDL_Color tint{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 255};
    const float w = t.picture < 0 ? 1.0f : float(content().bitmaps[std::size_t(t.picture)].size().x);
    const float h = t.picture < 0 ? 1.0f : float(content().bitmaps[std::size_t(t.picture)].size().y);
    const std::array<std::array<float, 4>, 4> corners{{{t.dst.x0, t.dst.y0, t.src.x0, t.src.y0},
                                                      {t.dst.x1, t.dst.y0, t.src.x1, t.src.y0},
                                                      {t.dst.x1, t.dst.y1, t.src.x1, t.src.y1},
                                                      {t.dst.x0, t.dst.y1, t.src.x0, t.src.y1}}};
    for (const auto& k : corners) vertices.push_back({{k[0], k[1]}, tint, {k[2] / w, k[3] / h}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// Both sides live for the whole run: a window and context each.
struct sides {
  corvane::sdl_system video{SDL_INIT_VIDEO};
  ours our_side;
  peer sdl_side;
};

sides& both() {
  static sides s;
  return s;
}

// Where one frame of each side first differs beyond the tolerance; empty
// when they agree.
std::string first_difference() {
  sides& s = both();
  s.our_side.draw();
  const corvane::pixel_array a = s.our_side.picture();
  s.sdl_side.draw(false);
  const corvane::pixel_array b = s.sdl_side.picture();
  s.sdl_side.draw(true);
  const corvane::pixel_array c = s.sdl_side.picture();
  q::testing::write_png(a, "bench-opengl-frame-ours.png");
  q::testing::write_png(b, "bench-opengl-frame-sdl.png");
  const q::testing::tolerance_map tolerances(screen_w, screen_h, q::testing::computed);
  const q::testing::comparison per_quad =
      q::testing::compare_pictures(a, b, tolerances, "bench-opengl-frame-difference.png");
  if (per_quad.failures != 0) return std::to_string(per_quad.failures) + " pixels differ:" + per_quad.first;
  for (int y = 0; y < screen_h; ++y)
    for (int x = 0; x < screen_w; ++x)
      if (b(x, y) != c(x, y)) return "SDL's batched frame differs at " + std::to_string(x) + ", " + std::to_string(y);
  return {};
}

bool frames_match(benchmark::State& state) {
  static const std::string difference = first_difference();
  if (!difference.empty()) state.SkipWithError(difference.c_str());
  return difference.empty();
}

void count_allocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs/frame"] = double(heap_allocations.load() - before) / double(state.iterations());
}

void BM_ours_title_frame(benchmark::State& state) {
  if (!frames_match(state)) return;
  ours& side = both().our_side;
  const std::uint64_t allocations = heap_allocations.load();
  for (auto _ : state) {
    side.draw();
    side.present();
  }
  count_allocations(state, allocations);
}

void peer_frames(benchmark::State& state, bool batched) {
  if (!frames_match(state)) return;
  peer& side = both().sdl_side;
  const std::uint64_t allocations = heap_allocations.load();
  for (auto _ : state) {
    side.draw(batched);
    side.present();
  }
  count_allocations(state, allocations);
}

void BM_peer_title_frame__sdl_geometry_per_quad(benchmark::State& state) { peer_frames(state, false); }
void BM_peer_title_frame__sdl_geometry_per_texture(benchmark::State& state) { peer_frames(state, true); }

BENCHMARK(BM_ours_title_frame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_peer_title_frame__sdl_geometry_per_quad)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_peer_title_frame__sdl_geometry_per_texture)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // Mesa draws in its own threads: wall time.
  return corvane::bench::compare_main(argc, argv, {.interleave = true, .targets = {{"title_frame", 1.5}}});
}
