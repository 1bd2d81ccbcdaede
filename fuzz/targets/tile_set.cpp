// The tile set reader, then what the game does with a set: look up its
// tiles, ask their opacity and draw them, in every colour mode (the glow
// builds its ringed picture) and turned every way, onto a small screen.
// fuzz-options: -max_len=16384
#include <algorithm>
#include <stdexcept>

#include "fuzz/support/fuzz_support.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/tile_set.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

// Draws of the whole tile, with its turning and effects, and of a part.
void draw_every_way(const Tile& tile, int frame) {
  for (const int flags : {0, tile_glow_mode | tile_transpose | tile_mirror_x,
                          1 | tile_underwater | tile_mono | tile_darkened | tile_translucent_a | tile_translucent_b,
                          7 | tile_additive | tile_mirror_y})
    tile.draw(-3, 5, frame, flags, 200);
  tile.draw_part(10, -2, frame, tile_transpose, 1, 2, 9, 7);
}

void read_set(const std::string& bytes) {
  TileSet set("fuzz", bytes);
  fuzzing::check(set.tile_width() >= 0 && set.tile_height() >= 0, "negative tile size");
  for (int n = 1; n <= set.image_count(); ++n)
    fuzzing::check(set.image(n).size().x == set.tile_width() && set.image(n).size().y == set.tile_height(),
                   "picture of another size than the tiles");
  // Drawing costs grow with the picture size; the first tiles show it all.
  const int drawn = std::min(set.tile_slots(), 6);
  for (int index = 0; index < drawn; ++index) {
    const boost::shared_ptr<Tile> tile = set.tile(index);
    if (!tile) continue;
    for (const int frame : {0, 7, -1}) {
      const int opacity = tile->opacity_at(set.tile_width() / 2, set.tile_height() - 1, static_cast<unsigned>(frame));
      fuzzing::check(opacity >= 0 && opacity <= 255, "opacity outside 0..255");
      fuzzing::check(tile->opacity_at(-1, 0, static_cast<unsigned>(frame)) == 0, "opacity left of the tile");
      draw_every_way(*tile, frame);
    }
  }
  bool refused = false;
  try {
    set.tile(set.tile_slots());
  } catch (const std::out_of_range&) {
    refused = true;
  }
  fuzzing::check(refused, "a tile past the slots");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quorvellis::bitmap screen(48, 40);
  screen_context = quorvellis::render_context(screen);
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] { read_set(bytes); });
  screen_context = quorvellis::render_context();
  return 0;
}
