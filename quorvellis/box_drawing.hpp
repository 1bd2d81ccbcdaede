// Opaque-blend rectangles and one-pixel outlines through a render context;
// each works on its own copy of the context.
#pragma once

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/render_context.hpp"

namespace corvane::quorvellis {

void fill_box(const render_context& context, const rect<int>& box, color c);
// `length` pixels right from (x, y), or down from it.
void draw_hline(const render_context& context, int x, int y, int length, color c);
void draw_vline(const render_context& context, int x, int y, int length, color c);
// The outline of (x0, y0, x1, y1), every pixel drawn once, so a translucent
// colour does not darken the corners; boxes narrower or lower than 3
// pixels are filled whole.
void draw_box(const render_context& context, int x0, int y0, int x1, int y1, color c);

}  // namespace corvane::quorvellis
