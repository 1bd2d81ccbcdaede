// A map's minimap: the picture "minimaps/<map>.bmp" and its room list
// "minimaps/<map>.txt", drawn from a list of room rectangles:
//   size WIDTH HEIGHT
//   room X0 Y0 X1 Y1 [WALL_COLOUR]     (inclusive; room numbers from 0)
// Each room is a floor of magenta (0xff00ff, which the game shows black, or
// dark blue for the current room) inside a one-pixel wall (0xc0c0c0 unless
// given); the rest of the picture is black, which the game leaves undrawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::content {

struct minimap_room_rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::uint32_t wall = 0xc0c0c0;  // 0xRRGGBB
};

struct minimap_files {
  std::string bmp;
  std::string room_list;
};

// Throws std::invalid_argument for a size outside 1..4096, rectangles
// outside the picture or inverted, and more than 32 rooms (the game keeps
// one bit per room).
minimap_files write_minimap(int width, int height, const std::vector<minimap_room_rect>& rooms);

// The text form above; errors name the line.
minimap_files minimap_from_text(const std::string& text);

}  // namespace corvane::content
