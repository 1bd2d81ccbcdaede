/*
 * Turns render options and a bitmap into the sources and the one pixel_op of a draw. The sources
 * are prepared first; for textures their addresses then give the source case, and the blend mode,
 * opacity and source case together select the operation. Where no pixel needs real blending, a
 * cheaper copy or keyed copy takes the place of the blend.
 */
#include "quorvellis/pixel_op_selection.hpp"

#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/pixel_arith.hpp"

namespace corvane::quorvellis {

namespace {

const color_transform zero_transform = [] {
  color_transform t;
  t.bytes.fill(0);
  return t;
}();

// The unsigned cast makes a negative mode fail the bound instead of passing it.
bool is_lit_only(const render_options& options) {
  const auto mode = static_cast<std::uint32_t>(options.blend_mode);
  return options.transform(0) == zero_transform && mode <= 1;
}

// Blend is the fallback because it handles every transparency; copy and key are shortcuts for
// bitmaps that meet their conditions.
pixel_op by_opacity(opacity_choice opacity, pixel_op copy, pixel_op key, pixel_op blend) {
  switch (opacity) {
    case opacity_choice::copy:
      return copy;
    case opacity_choice::key:
      return key;
    case opacity_choice::blend:
      break;
  }
  return blend;
}

pixel_op by_sources(source_case sources, pixel_op one, pixel_op pair, pixel_op lit_only) {
  switch (sources) {
    case source_case::one_source:
      return one;
    case source_case::pair:
      return pair;
    case source_case::lit_only:
      break;
  }
  return lit_only;
}

// True when the transparency byte is zero: 0x00ffffff is opaque, 0x01000000 is not.
bool is_opaque_colour(color c) { return c < 0x01000000; }

}  // namespace

// A null unlit pointer marks the lit-only case for source_case_of, and the unlit plane is then
// never computed. Both keys share the alpha and differ only in their transform.
textured_sources prepare_sources(bitmap_data& bitmap, const render_options& options) {
  pixel_transform_key unlit_key;
  unlit_key.alpha = options.alpha;
  pixel_transform_key lit_key = unlit_key;
  unlit_key.transform = options.transform(0);
  lit_key.transform = options.transform(1);
  const bool lit_only = is_lit_only(options);
  // The cache keeps its planes in place, so the first stays valid while
  // the second is made.
  const color* unlit = lit_only ? nullptr : bitmap.transformed_pixels(unlit_key).data();
  const color* lit = bitmap.transformed_pixels(lit_key).data();
  return {unlit, lit};
}

// A solid colour is white sent through each transform and then scaled by alpha. If the transform
// leaves white unchanged, alpha 128 gives 0x7f808080: transparency 127, channels 128.
solid_colours prepare_colours(const render_options& options) {
  constexpr color opaque_white = 0x00ffffff;
  return {pixel_arith::scale_by_alpha(options.transform(0).apply(opaque_white), options.alpha),
          pixel_arith::scale_by_alpha(options.transform(1).apply(opaque_white), options.alpha)};
}

// Compares addresses, not pixels, so equal contents in two separate planes still count as a pair.
// Null is tested first, as it would otherwise pass for a pair.
source_case source_case_of(const color* unlit_src, const color* lit_src) {
  if (!unlit_src) return source_case::lit_only;
  return unlit_src == lit_src ? source_case::one_source : source_case::pair;
}

// An alpha below 255 makes every pixel translucent, so it settles the choice without asking the
// bitmap. Key remains for bitmaps with no translucent pixels that are still not fully opaque.
opacity_choice choose_by_opacity(std::uint8_t alpha, bitmap_data& bitmap) {
  if (alpha != 255 || bitmap.has_translucent_pixels()) return opacity_choice::blend;
  return bitmap.is_opaque() ? opacity_choice::copy : opacity_choice::key;
}

std::optional<pixel_op> select_textured_op(blend_mode mode, std::uint8_t alpha, bitmap_data& bitmap,
                                           source_case sources) {
  // Only these two modes look at the opacity. For the rest the bitmap is not queried, and the
  // value passed on is ignored.
  const bool needs_opacity = mode == blend_mode::blend || mode == blend_mode::light_blend;
  const opacity_choice opacity = needs_opacity ? choose_by_opacity(alpha, bitmap) : opacity_choice::blend;
  return select_textured_op(mode, opacity, sources);
}

std::optional<pixel_op> select_textured_op(blend_mode mode, opacity_choice opacity, source_case sources) {
  using enum pixel_op;
  switch (mode) {
    case blend_mode::blend:
      return by_sources(sources, by_opacity(opacity, copy, key, blend),
                        by_opacity(opacity, copy_pair, key_pair, blend_pair),
                        by_opacity(opacity, copy_lit, key_lit, blend_lit));
    case blend_mode::add:
      return by_sources(sources, add, add_pair, add_lit);
    case blend_mode::subtract:
      return by_sources(sources, subtract, subtract_pair, subtract_lit);
    // The light modes take the unlit source whatever the source case.
    case blend_mode::light_add:
      return light_add;
    case blend_mode::light_max:
      return light_max;
    case blend_mode::light_subtract:
      return light_subtract;
    case blend_mode::light_blend:
      return by_opacity(opacity, light_copy, light_key, light_blend);
  }
  // Reached by a mode value outside the cases above, so callers must test the result before using
  // it.
  return std::nullopt;
}

// There is no lit-only or key form here: a black unlit colour simply goes through the pair
// operations. Opacity is judged by the unlit colour alone, in line with blend_pair, which takes
// its transparency from the unlit source. In blend mode, 0x00ff0000 with 0x0000ff00 gives
// copy_pair, while 0x7f808080 for both gives blend.
std::optional<pixel_op> select_solid_op(blend_mode mode, color unlit, color lit) {
  using enum pixel_op;
  const bool pair = unlit != lit;
  const bool opaque = is_opaque_colour(unlit);
  switch (mode) {
    case blend_mode::blend:
      if (pair) return opaque ? copy_pair : blend_pair;
      return opaque ? copy : blend;
    case blend_mode::add:
      return pair ? add_pair : add;
    case blend_mode::subtract:
      return pair ? subtract_pair : subtract;
    case blend_mode::light_add:
      return light_add;
    case blend_mode::light_max:
      return light_max;
    case blend_mode::light_subtract:
      return light_subtract;
    case blend_mode::light_blend:
      return opaque ? light_copy : light_blend;
  }
  return std::nullopt;
}

}  // namespace corvane::quorvellis
