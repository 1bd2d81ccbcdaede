// The scan-line walk of the quad pipelines: two chains run down the vertex
// list from the top vertex, one backward and one forward, and every row
// between them becomes one run. Only the row of each vertex counts (the
// fraction of y is dropped); a polygon's bottom row and right column are
// not drawn.
#pragma once

#include <algorithm>
#include <cstdint>

#include "quorvellis/fixed_point.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/raster_runs.hpp"

namespace corvane::quorvellis::quad_walk {

// One chain's position on its current edge, at the middle of the row being
// drawn, and its change per row.
struct edge_chain {
  int vertex = 0;
  // The row of `vertex`: the chain moves on to its next edge there.
  int end_row = 0;
  std::int32_t x = 0;
  std::int32_t u = 0;
  std::int32_t v = 0;
  std::int32_t dx = 0;
  std::int32_t du = 0;
  std::int32_t dv = 0;
  // The lower of the edge's two end x. The floor-divided step drops its
  // remainder, so a falling edge can end a fraction of a pixel below its
  // end vertex; held here, no run reaches a column beyond the vertices.
  std::int32_t x_low = 0;

  std::int32_t row_x() const { return std::max(x, x_low); }
};

inline int row_of(const quad_vertex& v) { return fixed::whole(v.y); }

// Walks n vertices (n >= 1), calling runs(y, run) for every run of at least
// one pixel. `Textured` carries the texture coordinates; `Clipped` limits
// rows and runs to the clip rectangle, with the same pixels and samples as
// the unclipped walk inside it. Without `Clipped` the clip is not read.
template <bool Textured, bool Clipped, typename Runs>
void walk(const quad_vertex* vertices, int n, const rect<int>& clip, const Runs& runs) {
  if (n < 1) return;
  int top = 0;
  for (int i = 1; i < n; ++i)
    if (vertices[i].y < vertices[top].y) top = i;

  std::int64_t y = row_of(vertices[top]);
  if constexpr (Clipped) y = std::max<std::int64_t>(y, clip.y0);
  edge_chain backward;
  backward.vertex = top;
  backward.end_row = row_of(vertices[top]);
  edge_chain forward = backward;
  bool starting = true;

  // Moves the chain down its edges until one reaches below row y; false
  // when the two chains have met and the walk is over.
  const auto advance = [&](edge_chain& chain, int direction) {
    while (y >= chain.end_row) {
      if (backward.vertex == forward.vertex) {
        if (!starting) return false;
        starting = false;
      }
      const quad_vertex& from = vertices[chain.vertex];
      const int next = (chain.vertex + direction) % n;
      const quad_vertex& to = vertices[next];
      chain.end_row = row_of(to);
      const int rows = row_of(to) - row_of(from);
      if (rows != 0) {
        chain.dx = fixed::floor_div(fixed::difference(to.x, from.x), rows);
        chain.x = fixed::add(from.x, chain.dx >> 1);
        chain.x_low = std::min(from.x, to.x);
        if constexpr (Textured) {
          chain.du = fixed::floor_div(fixed::difference(to.u, from.u), rows);
          chain.dv = fixed::floor_div(fixed::difference(to.v, from.v), rows);
          chain.u = fixed::add(from.u, chain.du >> 1);
          chain.v = fixed::add(from.v, chain.dv >> 1);
        }
        // An edge that starts above the current row (cut off by the clip):
        // the values that stepping row by row would reach.
        const std::int64_t skipped = y - row_of(from);
        if (skipped > 0) {
          chain.x = fixed::add(chain.x, fixed::times(chain.dx, skipped));
          if constexpr (Textured) {
            chain.u = fixed::add(chain.u, fixed::times(chain.du, skipped));
            chain.v = fixed::add(chain.v, fixed::times(chain.dv, skipped));
          }
        }
      }
      chain.vertex = next;
    }
    return true;
  };

  fixed::repeated_division<fixed::trunc_div> divide_u, divide_v;
  for (;;) {
    if (!advance(backward, n - 1) || !advance(forward, 1)) return;
    std::int64_t bottom = std::min(backward.end_row, forward.end_row);
    if constexpr (Clipped) bottom = std::min<std::int64_t>(bottom, clip.y1);
    if (bottom <= y) return;
    for (; y < bottom; ++y) {
      const bool backward_left = backward.row_x() < forward.row_x();
      const edge_chain& left = backward_left ? backward : forward;
      const edge_chain& right = backward_left ? forward : backward;
      row_run run = run_between<Textured>(left, left.row_x(), right, right.row_x(), divide_u, divide_v);
      if (run.count > 0 && (!Clipped || clip_run(run, clip))) runs(static_cast<int>(y), run);
      for (edge_chain* chain : {&backward, &forward}) {
        chain->x = fixed::add(chain->x, chain->dx);
        if constexpr (Textured) {
          chain->u = fixed::add(chain->u, chain->du);
          chain->v = fixed::add(chain->v, chain->dv);
        }
      }
    }
  }
}

}  // namespace corvane::quorvellis::quad_walk
