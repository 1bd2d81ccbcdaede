// The bubble on screen: a black box framed by the "speech" tiles, a tail
// toward the speaker, the text and, once typed out, the answers.
#include <algorithm>

#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/tile_draw_flags.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/speech_bubble.hpp"

namespace corvane::vantrel {

namespace {

// Tiles of the "speech" set, each 8 x 8.
constexpr int corner_tile = 0;
constexpr int edge_tile = 1;
constexpr int outer_tail_tile = 2;
constexpr int inner_tail_tile = 3;
constexpr int piece = 8;

constexpr int screen_centre_x = 320;
constexpr int screen_centre_y = 240;

enum class tail_side { none, left, right };

struct placement {
  int x = 0, y = 0;
  bool above = false;
  tail_side tail = tail_side::none;
};

class speech_tiles {
 public:
  speech_tiles() : set(get_tileset("speech")) {}

  // An empty slot (logged by the set) draws nothing.
  void draw(int tile, int x, int y, int flags) const {
    if (const auto& t = set->tile(tile)) t->draw(x, y, 0, flags, 255);
  }

 private:
  boost::shared_ptr<TileSet> set;
};

void draw_frame(const speech_tiles& tiles, int x, int y, int w, int h) {
  const int r = x + w, b = y + h;
  // The last piece of a run overlaps the one before instead of overhanging.
  for (int c = x; c < r;) {
    const int d = std::min(c, r - piece);
    tiles.draw(edge_tile, d, y - piece, 0);
    tiles.draw(edge_tile, d, b, tile_mirror_y);
    c = d + piece;
  }
  for (int c = y; c < b;) {
    const int d = std::min(c, b - piece);
    tiles.draw(edge_tile, x - piece, d, tile_transpose | tile_mirror_y);
    tiles.draw(edge_tile, r, d, tile_transpose);
    c = d + piece;
  }
  tiles.draw(corner_tile, x - piece, y - piece, 0);
  tiles.draw(corner_tile, x - piece, b, tile_mirror_y);
  tiles.draw(corner_tile, r, b, tile_mirror_x | tile_mirror_y);
  tiles.draw(corner_tile, r, y - piece, tile_mirror_x);
}

void draw_tail(const speech_tiles& tiles, const placement& at, int w, int h) {
  if (at.tail == tail_side::none) return;
  const int tx = at.tail == tail_side::left ? at.x : at.x + w - piece;
  const int mirror = at.tail == tail_side::right ? tile_mirror_x : 0;
  if (at.above) {
    const int b = at.y + h;
    tiles.draw(outer_tail_tile, tx, b + piece, mirror);
    tiles.draw(inner_tail_tile, tx, b, mirror);
  } else {
    tiles.draw(outer_tail_tile, tx, at.y - 2 * piece, mirror | tile_mirror_y);
    tiles.draw(inner_tail_tile, tx, at.y - piece, mirror | tile_mirror_y);
  }
}

}  // namespace

void speech_bubble::draw(const frame_view& view) const {
  const int w = width(), h = height();
  placement at;
  if (speaker_) {
    // 24.8 positions wrap, as the drawing's do.
    const int px = (wrapping_subtract(speaker_->interpolated_x(view), view.view_x) >> 8) + x_offset_ +
                   speaker_->speech_offset_x();
    const int py = (wrapping_subtract(speaker_->interpolated_y(view), view.view_y) >> 8) + y_offset_ +
                   speaker_->speech_offset_y();
    // Right of the screen's middle the bubble extends leftwards.
    if (px > screen_centre_x - 1) {
      at.x = px - w;
      at.tail = tail_side::right;
    } else {
      at.x = px;
      at.tail = tail_side::left;
    }
    at.above = h + 15 < py;
    at.y = at.above ? py - (h + 16) : py + 16;
  } else {
    at.x = screen_centre_x - w / 2;
    at.y = screen_centre_y - h / 2;
  }

  fill_rect(at.x, at.y, w, h, 0);
  const speech_tiles tiles;
  draw_frame(tiles, at.x, at.y, w, h);
  draw_tail(tiles, at, w, h);

  const int colour = static_cast<int>((static_cast<unsigned>(colour_) << 8) | 0xffu);
  layout_.draw(at.x, at.y, colour, phase_ == typing ? revealed_ : -1);
  if (!choices_.empty() && phase_ != typing) menu_.draw(at.x, at.y + layout_.height());
}

}  // namespace corvane::vantrel
