// The software rasterizer's entries, through which bitmaps and the software
// display driver draw into a pair of 32-bit planes in main memory.
//
// A target is the address of its colour pixel (0, 0), the address of its
// light pixel (0, 0), the row length of both planes in pixels and their
// size. Every entry writes only inside the planes (0, 0, size.x, size.y),
// whatever rectangles or vertices it is given, and reads only inside the
// source; callers still clip to what they mean to draw.
#pragma once

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap_data;

// Same-size, unmirrored blits copy rows; every other blit steps texture
// coordinates.
enum class blit_pipeline { rectangle, affine };

blit_pipeline blit_pipeline_for(const rect<int>& destination, const rect<int>& source_area,
                                const render_options& options);

// Draws the source rectangle (bitmap pixels) into the destination
// rectangle (target pixels), stretched and oriented by the options.
void sw_blit(color* colour, color* light, int stride, vector2<int> size, bitmap_data* source,
             const rect<int>& destination, const rect<int>& source_area, const render_options& options);

// Fills the rectangle with the colour through the options' transforms.
void sw_fill(color* colour, color* light, int stride, vector2<int> size, color fill, const rect<int>& area,
             const render_options& options);

// A convex quad, textured from `source` or, when it is null, opaque white
// through the transforms.
void sw_draw_quad(color* colour, color* light, int stride, vector2<int> size, const quad_vertices& vertices,
                  bitmap_data* source, const render_options& options);

// The same, limited to the clip rectangle.
void sw_draw_quad_clipped(color* colour, color* light, int stride, vector2<int> size,
                          const quad_vertices& vertices, bitmap_data* source, const render_options& options,
                          const rect<int>& clip);

}  // namespace corvane::quorvellis
