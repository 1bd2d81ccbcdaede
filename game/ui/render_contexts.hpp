// The two drawing contexts every screen draws through, and the frame's
// presentation.
#pragma once

#include "quorvellis/render_context.hpp"

namespace corvane::vantrel {

// The whole display window, unscaled; clears the margins too.
extern quorvellis::render_context window_context;
// The 640 x 480 game screen: clipped to its picture inside the window,
// translated to the picture's corner and scaled by the whole factor that
// fits it. Both draw nothing until the display settings are first applied.
extern quorvellis::render_context screen_context;

quorvellis::render_context screen_context_copy();

// Shows the frame, then clears the whole window to opaque black for the
// next one. Without a display nothing is shown.
void present_frame();

// The active display's pixel scale; 1 without an open display.
int display_pixel_scale();

}  // namespace corvane::vantrel
