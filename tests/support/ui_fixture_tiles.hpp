// The colours of the interface fixtures' tile sets (tests/support/
// ui_fixtures.hpp), shared by their writer and the tests that read them
// back from captured frames. Colours are 0xTTRRGGBB, all opaque.
#pragma once

#include <cstdint>

namespace corvane::vantrel::testing {

// "border": tiles 0 and 1, each of six 8 x 8 frames of one colour apiece.
inline constexpr int border_tiles = 2;
inline constexpr int border_frames = 6;
inline constexpr std::uint32_t border_colours[border_tiles][border_frames] = {
    {0x00ff0000, 0x0000ff00, 0x000000ff, 0x00ffff00, 0x00ff00ff, 0x0000ffff},
    {0x00800000, 0x00008000, 0x00000080, 0x00808000, 0x00800080, 0x00008080},
};

// "misc16x16": tile 1 (the menu cursor) and tile 5 (the marker over a
// suppressed spell), each one frame of a 16 x 16 square.
inline constexpr std::uint32_t cursor_colour = 0x0030a0f0;
inline constexpr std::uint32_t suppression_marker_colour = 0x00f03060;

}  // namespace corvane::vantrel::testing
