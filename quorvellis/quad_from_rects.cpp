#include "quorvellis/quad_from_rects.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace corvane::quorvellis {

std::int32_t to_fixed_truncated(float value) {
  if (std::isnan(value)) return 0;
  // Exact in double (a float times a power of two); the conversion to an
  // integer truncates toward zero.
  const double scaled = static_cast<double>(value) * 65536.0;
  if (scaled >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (scaled <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(scaled);
}

quad_vertices quad_from_rects(const rect<float>& dst, const rect<float>& src, const render_options& o) {
  const std::int32_t dx0 = to_fixed_truncated(dst.x0);
  const std::int32_t dy0 = to_fixed_truncated(dst.y0);
  const std::int32_t dx1 = to_fixed_truncated(dst.x1);
  const std::int32_t dy1 = to_fixed_truncated(dst.y1);
  std::int32_t u_left = to_fixed_truncated(src.x0);
  std::int32_t u_right = to_fixed_truncated(src.x1);
  std::int32_t v_top = to_fixed_truncated(src.y0);
  std::int32_t v_bottom = to_fixed_truncated(src.y1);
  if (o.flip_x) std::swap(u_left, u_right);
  if (o.flip_y) std::swap(v_top, v_bottom);

  struct corner {
    std::int32_t u, v;
  };
  const corner texture[4] = {{u_left, v_top}, {u_right, v_top}, {u_right, v_bottom}, {u_left, v_bottom}};
  // Transposed, every position takes the texture corner one step further
  // around the outline.
  const int shift = o.transpose ? 1 : 0;
  const std::int32_t positions[4][2] = {{dx0, dy0}, {dx1, dy0}, {dx1, dy1}, {dx0, dy1}};
  quad_vertices quad;
  for (int i = 0; i < 4; ++i) {
    const corner& c = texture[(i + shift) % 4];
    quad[i] = {positions[i][0], positions[i][1], c.u, c.v};
  }
  return quad;
}

}  // namespace corvane::quorvellis
