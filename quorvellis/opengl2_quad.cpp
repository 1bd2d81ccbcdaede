/*
 * Turns one quad draw into plain values: a shader variant, a target with its blend state, and the
 * quad's positions and texture coordinates as floats. The driver keeps the variant in the state
 * that decides which quads share a batch, and the floats then go into that batch. Nothing here
 * calls OpenGL or keeps state.
 */
#include "quorvellis/opengl2_quad.hpp"

#include "quorvellis/opengl_shader_text.hpp"

namespace corvane::quorvellis {

bool is_light_mode(blend_mode mode) {
  return mode == blend_mode::light_add || mode == blend_mode::light_max || mode == blend_mode::light_subtract ||
         mode == blend_mode::light_blend;
}

int program_variant(const render_options& options, bool textured) {
  const bool mixing = !is_light_mode(options.blend_mode) && options.transform(0) != options.transform(1);
  // The driver uploads neither transform nor alpha for the plain variant, so a draw with alpha 254
  // must fall through to the textured one.
  if (textured && !mixing && options.transform(0) == color_transform{} && options.alpha == 255)
    return opengl_plain_texture_variant;
  return 2 * int{mixing} + int{textured};
}

bool variant_mixes(int variant) { return variant == 2 || variant == 3; }

opengl_blend_state blend_state_for(blend_mode mode) {
  switch (mode) {
    case blend_mode::blend:
      // Only what lies beneath is scaled, by 1 minus the source's alpha: at alpha 1 it vanishes,
      // so opaque draws can go without blending.
      return {false, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD};
    case blend_mode::add:
      return {false, GL_ONE, GL_ONE, GL_FUNC_ADD};
    case blend_mode::subtract:
      return {false, GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT};
    case blend_mode::light_add:
      return {true, GL_ONE, GL_ONE, GL_FUNC_ADD};
    case blend_mode::light_max:
      return {true, GL_ONE, GL_ONE, GL_MAX};
    case blend_mode::light_subtract:
      return {true, GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT};
    case blend_mode::light_blend:
      return {true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD};
  }
  return {false, GL_ONE, GL_ONE, GL_FUNC_ADD};
}

namespace {

constexpr long double fixed_one = 65536.0L;

}  // namespace

quad_floats quad_positions(const quad_vertices& vertices, vector2<int> picture_size) {
  const long double width = picture_size.x * fixed_one;
  const long double height = picture_size.y * fixed_one;
  quad_floats positions;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // In a picture 640 wide, x = 320 * 65536 gives 2 * 0.5 - 1 = 0, the centre.
    positions[2 * i] = static_cast<GLfloat>(2 * vertices[i].x / width - 1);
    positions[2 * i + 1] = static_cast<GLfloat>(2 * vertices[i].y / height - 1);
  }
  return positions;
}

quad_floats quad_texture_coords(const quad_vertices& vertices, int texture_width, int texture_height) {
  const long double width = texture_width * fixed_one;
  const long double height = texture_height * fixed_one;
  quad_floats coords;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The texture may be wider than its bitmap, so its own width divides: u = 32 * 65536 over 128
    // gives 0.25.
    coords[2 * i] = static_cast<GLfloat>(vertices[i].u / width);
    coords[2 * i + 1] = static_cast<GLfloat>(vertices[i].v / height);
  }
  return coords;
}

}  // namespace corvane::quorvellis
