#include <stdexcept>

#include "game/ui/rect_drawing.hpp"
#include "game/ui/tile_set.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

namespace {

constexpr int piece = 8;
constexpr quorvellis::color background = 0x00000000;

enum frame_piece {
  edge_horizontal,
  edge_vertical,
  corner_top_left,
  corner_bottom_left,
  corner_bottom_right,
  corner_top_right
};

// The look-up logs a missing tile; a window without its frame still shows
// its content.
boost::shared_ptr<Tile> border_tile(std::uint8_t style) {
  try {
    return get_tileset("border")->tile(style);
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

}  // namespace

void draw_window_frame(int x, int y, int width, int height, std::uint8_t style) {
  const boost::shared_ptr<Tile> tile = border_tile(style);
  if (width <= 0 || height <= 0) return;
  fill_rect(x, y, width, height, background);
  if (!tile) return;
  for (int px = x; px < x + width; px += piece) {
    tile->draw(px, y - piece, edge_horizontal, 0, 255);
    tile->draw(px, y + height, edge_horizontal, 0, 255);
  }
  for (int py = y; py < y + height; py += piece) {
    tile->draw(x - piece, py, edge_vertical, 0, 255);
    tile->draw(x + width, py, edge_vertical, 0, 255);
  }
  // After the edges: a size that is no multiple of 8 lets the last edge
  // piece reach under them.
  tile->draw(x - piece, y - piece, corner_top_left, 0, 255);
  tile->draw(x - piece, y + height, corner_bottom_left, 0, 255);
  tile->draw(x + width, y + height, corner_bottom_right, 0, 255);
  tile->draw(x + width, y - piece, corner_top_right, 0, 255);
}

}  // namespace corvane::vantrel
