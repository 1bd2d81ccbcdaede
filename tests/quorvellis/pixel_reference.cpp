/*
 * Works out, one pixel at a time, what a draw leaves in the colour and light planes. Each draw
 * (blit, quad or fill) first picks one operation for the whole call from the blend mode, alpha,
 * transforms and opacity, and changes nothing when no operation fits. It then makes an unlit and a
 * lit value for each pixel and hands both to pixel() with the old destination and the light at
 * that place. A colour's top byte is transparency, 0 opaque and 255 clear, over premultiplied
 * channels. Nothing here clips, so areas and vertices must lie inside the target.
 */
#include "pixel_reference.hpp"

#include <algorithm>

namespace corvane::quorvellis::reference {

namespace {

// Rounds down: 100 * 128 gives 50, not 50.2. A byte times 255 comes back unchanged.
unsigned q(unsigned n) { return n / 255; }
unsigned sat(unsigned n) { return std::min(n, 255u); }
// Callers convert to int before subtracting; in unsigned arithmetic 10 - 20 would wrap to a huge
// number instead of reaching 0 here.
unsigned pos(int n) { return static_cast<unsigned>(std::max(n, 0)); }

struct bytes {
  unsigned T, c[3];  // c[0] red, c[1] green, c[2] blue
};

bytes split(color p) { return {p >> 24, {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff}}; }
// Nothing is masked here, so each channel must already be at most 255, or it would spill into the
// channel above it.
color join(const bytes& b) { return b.T << 24 | b.c[0] << 16 | b.c[1] << 8 | b.c[2]; }

constexpr color white = 0x00ffffff;

// The tests against white and 0 compare all 32 bits and return l or u whole, top byte included.
// The mixed case writes a top byte of 0 whatever the sources hold.
color copy_pair(color u, color l, color L) {
  if (L == white) return l;
  if (L == 0) return u;
  const bytes U = split(u), Lt = split(l), Ls = split(L);
  bytes r{0, {}};
  // Both products are summed before the one division. With u 100, l 200 and light 128 that is
  // 38300 / 255 = 150; dividing each product first would give 49 + 100 = 149.
  for (int i = 0; i < 3; ++i) r.c[i] = q(U.c[i] * (255 - Ls.c[i]) + Lt.c[i] * Ls.c[i]);
  return join(r);
}

// m of add_pair and subtract_pair: the same selection as copy_pair.
color pair_source(color u, color l, color L) { return copy_pair(u, l, L); }

// The source is premultiplied, so only the destination is scaled, by the source's transparency t.
// At t = 255 the destination is returned whole, even if the source's colour channels are not zero.
color blend(color d, color s) {
  const bytes D = split(d), S = split(s);
  const unsigned t = S.T;
  if (t == 0) return s;
  if (t == 255) return d;
  bytes r{q(D.T * t), {}};
  for (int i = 0; i < 3; ++i) r.c[i] = sat(S.c[i] + q(D.c[i] * t));
  return join(r);
}

color add(color d, color s) {
  const bytes D = split(d), S = split(s);
  bytes r{0, {}};
  for (int i = 0; i < 3; ++i) r.c[i] = sat(D.c[i] + S.c[i]);
  return join(r);
}

color subtract(color d, color s) {
  const bytes D = split(d), S = split(s);
  bytes r{0, {}};
  for (int i = 0; i < 3; ++i) r.c[i] = pos(int(D.c[i]) - int(S.c[i]));
  return join(r);
}

// The transparency comes from the unlit source alone; the top byte of l matters only when t is 0
// and the light is white, where copy_pair returns l whole.
color blend_pair(color d, color u, color l, color L) {
  const bytes D = split(d), U = split(u), Lt = split(l), Ls = split(L);
  const unsigned t = U.T;
  if (t == 0) return copy_pair(u, l, L);
  if (t == 255) return d;
  bytes r{q(D.T * t), {}};
  for (int i = 0; i < 3; ++i) {
    if (L == white)
      r.c[i] = sat(Lt.c[i] + q(D.c[i] * t));
    else if (L == 0)
      r.c[i] = sat(U.c[i] + q(D.c[i] * t));
    else
      r.c[i] = sat(q(D.c[i] * t + U.c[i] * (255 - Ls.c[i]) + Lt.c[i] * Ls.c[i]));
  }
  return join(r);
}

// Without light the result is opaque black, even for a transparent l, while white light passes l
// through with its top byte.
color copy_lit(color l, color L) {
  if (L == white) return l;
  if (L == 0) return 0;
  const bytes Lt = split(l), Ls = split(L);
  bytes r{0, {}};
  for (int i = 0; i < 3; ++i) r.c[i] = q(Lt.c[i] * Ls.c[i]);
  return join(r);
}

// As blend_pair with a black unlit source, except that the transparency is taken from l, the only
// source this operation reads.
color blend_lit(color d, color l, color L) {
  const bytes D = split(d), Lt = split(l), Ls = split(L);
  const unsigned t = Lt.T;
  if (t == 0) return copy_lit(l, L);
  if (t == 255) return d;
  bytes r{q(D.T * t), {}};
  for (int i = 0; i < 3; ++i) {
    if (L == white)
      r.c[i] = sat(Lt.c[i] + q(D.c[i] * t));
    else if (L == 0)
      r.c[i] = q(D.c[i] * t);
    else
      r.c[i] = sat(q(D.c[i] * t + Lt.c[i] * Ls.c[i]));
  }
  return join(r);
}

// The lit source is scaled and rounded down before the sum, and the result's top byte is 0
// whatever d held.
color add_lit(color d, color l, color L) {
  const bytes D = split(d), Lt = split(l), Ls = split(L);
  bytes r{0, {}};
  for (int i = 0; i < 3; ++i) {
    if (L == white)
      r.c[i] = sat(D.c[i] + Lt.c[i]);
    else if (L == 0)
      r.c[i] = D.c[i];
    else
      r.c[i] = sat(D.c[i] + q(Lt.c[i] * Ls.c[i]));
  }
  return join(r);
}

color subtract_lit(color d, color l, color L) {
  const bytes D = split(d), Lt = split(l), Ls = split(L);
  bytes r{0, {}};
  for (int i = 0; i < 3; ++i) {
    if (L == white)
      r.c[i] = pos(int(D.c[i]) - int(Lt.c[i]));
    else if (L == 0)
      r.c[i] = D.c[i];
    else
      r.c[i] = pos(int(D.c[i]) - int(q(Lt.c[i] * Ls.c[i])));
  }
  return join(r);
}

color light_max(color d, color s) {
  const bytes D = split(d), S = split(s);
  bytes r{0, {}};
  for (int i = 0; i < 3; ++i) r.c[i] = std::max(D.c[i], S.c[i]);
  return join(r);
}

// Key operations skip a pixel only when it equals this value in all 32 bits, so a clear pixel with
// some colour left, such as 0xff000001, is still written.
constexpr color transparent = 0xff000000;

}  // namespace

// For the light operations d is the old light value, since run and quad pass the pixel of the
// plane being written. An op outside the listed cases leaves d as it was.
color pixel(pixel_op op, color d, color L, color u, color l) {
  switch (op) {
    case pixel_op::copy: return u;
    case pixel_op::key: return u == transparent ? d : u;
    case pixel_op::blend: return blend(d, u);
    case pixel_op::add: return add(d, u);
    case pixel_op::subtract: return subtract(d, u);
    case pixel_op::copy_pair: return copy_pair(u, l, L);
    case pixel_op::key_pair: return u == transparent ? d : copy_pair(u, l, L);
    case pixel_op::blend_pair: return blend_pair(d, u, l, L);
    case pixel_op::add_pair: return add(d, pair_source(u, l, L));
    case pixel_op::subtract_pair: return subtract(d, pair_source(u, l, L));
    case pixel_op::copy_lit: return copy_lit(l, L);
    case pixel_op::key_lit: return l == transparent ? d : copy_lit(l, L);
    case pixel_op::blend_lit: return blend_lit(d, l, L);
    case pixel_op::add_lit: return add_lit(d, l, L);
    case pixel_op::subtract_lit: return subtract_lit(d, l, L);
    case pixel_op::light_add: return add(d, u);
    case pixel_op::light_max: return light_max(d, u);
    case pixel_op::light_subtract: return subtract(d, u);
    // The mask clears the transparency byte, so a copied light can compare equal to white or 0 in
    // the lit operations.
    case pixel_op::light_copy: return u & 0x00ffffff;
    case pixel_op::light_key: return u == transparent ? d : u & 0x00ffffff;
    case pixel_op::light_blend: return blend(d, u);
  }
  return d;
}

color transformed(color p, const color_transform& transform, std::uint8_t alpha) {
  bytes b = split(p);
  if (transform != color_transform()) {
    // The fourth entry of each row is an offset weighted by opacity, which keeps the result
    // premultiplied. With the row 128, 0, 0, 200, red 100 and T 55, O is 200 and the red result is
    // (12800 + 40000) / 255 = 207.
    const unsigned O = 255 - b.T;
    const auto& m = transform.bytes;
    bytes r{b.T, {}};
    for (int k = 0; k < 3; ++k)
      r.c[k] = sat((m[4 * k] * b.c[0] + m[4 * k + 1] * b.c[1] + m[4 * k + 2] * b.c[2] + m[4 * k + 3] * O) / 255);
    b = r;
  }
  if (alpha != 255) {
    for (unsigned& c : b.c) c = c * alpha / 255;
    // Alpha scales the opacity, not the transparency: T 55 at alpha 128 is opacity 200, scaled to
    // 100, so T becomes 155.
    b.T = 255 - alpha * (255 - b.T) / 255;
  }
  return join(b);
}

// No test for alpha 255 is needed, because q returns each channel and the opacity unchanged then.
color solid_colour(const color_transform& transform, std::uint8_t alpha) {
  bytes b = split(transform.apply(0x00ffffff));
  for (unsigned& c : b.c) c = q(c * alpha);
  b.T = 255 - q((255 - b.T) * alpha);
  return join(b);
}

std::optional<pixel_op> textured_op(blend_mode mode, std::uint8_t alpha, bool has_translucent, bool is_opaque,
                                    source_case sources) {
  // 0 copy, 1 key, 2 blend: the offset within each family of three.
  const int choice = alpha != 255 || has_translucent ? 2 : is_opaque ? 0 : 1;
  // The casts below rely on the numbering of pixel_op: families start at 0, 5 and 10, with add and
  // subtract at offsets 3 and 4, and the light copy, key and blend run from 18. An add with a pair
  // of sources is 5 + 3 = 8. Reordering the enum breaks this and solid_op.
  const int family = sources == source_case::one_source ? 0 : sources == source_case::pair ? 5 : 10;
  switch (mode) {
    case blend_mode::blend: return pixel_op(family + choice);
    case blend_mode::add: return pixel_op(family + 3);
    case blend_mode::subtract: return pixel_op(family + 4);
    case blend_mode::light_add: return pixel_op::light_add;
    case blend_mode::light_max: return pixel_op::light_max;
    case blend_mode::light_subtract: return pixel_op::light_subtract;
    case blend_mode::light_blend: return pixel_op(18 + choice);
  }
  return std::nullopt;
}

// A solid colour has no keyed pixels, so the choice is only between copy and blend. Opaque means a
// top byte of 0, read from the unlit colour.
std::optional<pixel_op> solid_op(blend_mode mode, color unlit, color lit) {
  const bool opaque = unlit < 0x01000000;
  const int family = unlit == lit ? 0 : 5;
  switch (mode) {
    case blend_mode::blend: return pixel_op(family + (opaque ? 0 : 2));
    case blend_mode::add: return pixel_op(family + 3);
    case blend_mode::subtract: return pixel_op(family + 4);
    case blend_mode::light_add: return pixel_op::light_add;
    case blend_mode::light_max: return pixel_op::light_max;
    case blend_mode::light_subtract: return pixel_op::light_subtract;
    case blend_mode::light_blend: return opaque ? pixel_op::light_copy : pixel_op::light_blend;
  }
  return std::nullopt;
}

namespace {

// The two callables receive coordinates relative to the corner, starting at (0, 0), not target
// coordinates.
void run(planes& target, pixel_op op, vector2<int> corner, int width, int height, auto unlit_at, auto lit_at) {
  std::vector<color>& plane = writes_light_plane(op) ? target.light : target.colour;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = std::size_t(corner.y + y) * target.width + std::size_t(corner.x + x);
      // The light is read before the assignment, so an operation that writes the light plane still
      // sees the old value.
      plane[i] = pixel(op, plane[i], target.light[i], unlit_at(x, y), lit_at(x, y));
    }
}

// The operation of a textured draw and the transforms of its two sources.
struct textured_choice {
  std::optional<pixel_op> op;
  color_transform unlit;
  color_transform lit;
};

// The scan covers the whole source, not the area being drawn, so one translucent pixel anywhere
// selects blending for every blit from it.
textured_choice choose_textured(const planes& source, const render_options& options) {
  bool translucent = false, opaque = true;
  for (color p : source.colour) {
    if (p >> 24 != 0) opaque = false;
    if (p >> 24 != 0 && p >> 24 != 255) translucent = true;
  }
  const color_transform& unlit_transform = options.transform(0);
  const color_transform& lit_transform = options.transform(1);
  color_transform zero;
  zero.bytes.fill(0);
  const auto mode_number = static_cast<std::uint32_t>(options.blend_mode);
  // This is tested before the equality of the transforms, so two all-zero transforms in these
  // modes still count as lit_only. The lit transform is then returned for both sources.
  const bool lit_only = unlit_transform == zero && mode_number <= 1;
  const source_case sources = lit_only ? source_case::lit_only
                              : unlit_transform == lit_transform ? source_case::one_source
                                                                 : source_case::pair;
  return {textured_op(options.blend_mode, options.alpha, translucent, opaque, sources),
          lit_only ? lit_transform : unlit_transform, lit_transform};
}

// Division in C++ truncates toward zero, which would merge the pixels on both sides of 0. Here -1
// / 65536 gives -1, and exact quotients are left alone.
std::int64_t floor_div(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if (q * d != n && (n < 0) != (d < 0)) --q;
  return q;
}

std::int64_t floor_whole(std::int64_t fixed) { return floor_div(fixed, 65536); }

}  // namespace

void blit(planes& target, const planes& source, vector2<int> corner, const rect<int>& source_area,
          const render_options& options) {
  const textured_choice choice = choose_textured(source, options);
  if (!choice.op) return;
  const auto sample = [&](const color_transform& transform) {
    // The transform is copied into the returned callable, so the unlit and lit samplers each keep
    // their own.
    return [&, transform](int x, int y) {
      const color p = source.colour[std::size_t(source_area.y0 + y) * source.width + std::size_t(source_area.x0 + x)];
      return transformed(p, transform, options.alpha);
    };
  };
  run(target, *choice.op, corner, source_area.x1 - source_area.x0, source_area.y1 - source_area.y0,
      sample(choice.unlit), sample(choice.lit));
}

bool quad(planes& target, const planes* source, const std::vector<quad_vertex>& vertices,
          const render_options& options) {
  std::optional<pixel_op> op;
  textured_choice choice;
  color solid_unlit = 0, solid_lit = 0;
  if (source) {
    choice = choose_textured(*source, options);
    op = choice.op;
  } else {
    solid_unlit = solid_colour(options.transform(0), options.alpha);
    solid_lit = solid_colour(options.transform(1), options.alpha);
    op = solid_op(options.blend_mode, solid_unlit, solid_lit);
  }
  // A mode that draws nothing counts as modelled, so the caller still compares the untouched
  // planes.
  if (!op) return true;
  const auto row_of = [](const quad_vertex& v) { return floor_whole(v.y); };
  std::int64_t top = row_of(vertices[0]), bottom = top;
  for (const quad_vertex& v : vertices) {
    top = std::min(top, row_of(v));
    bottom = std::max(bottom, row_of(v));
  }
  struct side {
    std::int64_t x, u, v;
  };
  for (std::int64_t y = top; y < bottom; ++y) {
    std::vector<side> sides;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      quad_vertex upper = vertices[i], lower = vertices[(i + 1) % vertices.size()];
      if (row_of(lower) < row_of(upper)) std::swap(upper, lower);
      // The half-open test skips edges that stay within one row and counts a vertex shared by two
      // edges once. A closed outline therefore crosses each row an even number of times, and the
      // failure below means four or more.
      if (!(row_of(upper) <= y && y < row_of(lower))) continue;
      // The edge's value at the middle of row y, stepped by its per-row
      // change rounded down; x kept at or right of the edge's lower end.
      const std::int64_t rows = row_of(lower) - row_of(upper), k = y - row_of(upper);
      const auto at_row = [&](std::int64_t from, std::int64_t to) {
        const std::int64_t step = floor_div(to - from, rows);
        return from + floor_div(step, 2) + k * step;
      };
      sides.push_back({std::max(at_row(upper.x, lower.x), std::int64_t{std::min(upper.x, lower.x)}),
                       at_row(upper.u, lower.u), at_row(upper.v, lower.v)});
    }
    if (sides.size() != 2) return false;
    const side& left = sides[0].x < sides[1].x ? sides[0] : sides[1];
    const side& right = sides[0].x < sides[1].x ? sides[1] : sides[0];
    const std::int64_t x0 = floor_whole(left.x), w = floor_whole(right.x) - x0;
    // Sides in the same column cover nothing, and leaving here also keeps w from being a zero
    // divisor below.
    if (w <= 0) continue;
    // Truncated toward zero, unlike the edge steps.
    const std::int64_t du = (right.u - left.u) / w, dv = (right.v - left.v) / w;
    for (std::int64_t k = 0; k < w; ++k) {
      const std::size_t i = std::size_t(y * target.width + x0 + k);
      std::vector<color>& plane = writes_light_plane(*op) ? target.light : target.colour;
      color unlit = solid_unlit, lit = solid_lit;
      if (source) {
        const auto sample_at = [&](std::int64_t start, std::int64_t step, int size) {
          // Samples at the middle of each pixel: from u = 0 with a step of 2 pixels, the samples
          // fall at 1, 3, 5. The source needs at least one pixel each way, as the upper bound is
          // size - 1.
          return std::clamp<std::int64_t>(floor_whole(start + floor_div(step, 2) + k * step), 0, size - 1);
        };
        const color p = source->colour[std::size_t(sample_at(left.v, dv, source->height) * source->width +
                                                   sample_at(left.u, du, source->width))];
        unlit = transformed(p, choice.unlit, options.alpha);
        lit = transformed(p, choice.lit, options.alpha);
      }
      plane[i] = pixel(*op, plane[i], target.light[i], unlit, lit);
    }
  }
  return true;
}

// Both colours are worked out once, and equal results select the one-source family.
void fill(planes& target, color fill_colour, const rect<int>& area, const render_options& options) {
  if (area.empty()) return;
  const color_transform colour(fill_colour, 0, 0);
  const color a = solid_colour(color_transform::compose(colour, options.transform(0)), options.alpha);
  const color b = solid_colour(color_transform::compose(colour, options.transform(1)), options.alpha);
  const auto op = solid_op(options.blend_mode, a, b);
  if (!op) return;
  run(target, *op, {area.x0, area.y0}, area.x1 - area.x0, area.y1 - area.y0, [&](int, int) { return a; },
      [&](int, int) { return b; });
}

}  // namespace corvane::quorvellis::reference
