// The 8 x 8 bitmap fonts of "fonts/" + name + ".fnt": drawn as they are
// with a one-pixel shadow (size 8), or doubled to 16 x 16 with smoothed
// diagonals, bevel shading and a two-pixel shadow (size 16).
#pragma once

#include <memory>
#include <string>

#include "game/ui/font.hpp"

namespace corvane::vantrel {

// The file is read from resource_archive on the first load of the name and
// its glyph table kept for the rest of the run, for both sizes. Only the
// first 2048 bytes count; a shorter file leaves the missing glyphs blank.
// A missing file passes file_not_found out; a size other than 8 and 16
// throws std::runtime_error "Illegal size for 8x8 font: " + size (the table
// stays cached).
std::unique_ptr<font> load_bitmap_font(const std::string& name, int size);

}  // namespace corvane::vantrel
