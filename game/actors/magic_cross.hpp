// The magic cross: with select held, a direction uses one of the four magic
// items (up electrical, left ice, right fire, down shadow), and the items
// she holds are shown around her.
#pragma once

#include <string>

#include "game/world/frame_view.hpp"

namespace corvane::vantrel {

// The item of the cell for the axes xa, ya (-1, 0 or 1 each); "" for the
// centre and the corners.
const std::string& magic_cross_item(int xa, int ya);

// The magic items in spell-kind order: ice, electrical, fire, shadow.
const std::string& spell_item(int basic_kind);

// The cross around a sprite whose top-left corner is at (x, y) in 1/256
// pixel: the icon of each cell's item she holds, opaque when worn, else
// half transparent.
void draw_magic_cross(const frame_view& view, int x, int y);

}  // namespace corvane::vantrel
