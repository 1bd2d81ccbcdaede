// What the OpenGL driver derives from one quad draw before it touches
// OpenGL: the program variant, the target and blend state, and the vertex
// data in OpenGL's units.
#pragma once

#include <array>

#include <GL/glew.h>

#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

// The light modes draw into the light map, with the unlit transform alone.
bool is_light_mode(blend_mode mode);

// 2 * mixing + textured, where mixing means the unlit and lit transforms
// differ on a colour draw; the plain texture variant for a textured draw
// that neither mixes nor recolours and has full alpha.
int program_variant(const render_options& options, bool textured);
// The variants that read the light map and the lit transform.
bool variant_mixes(int variant);

struct opengl_blend_state {
  bool light_map = false;
  GLenum source = GL_ONE;
  GLenum destination = GL_ONE;
  GLenum equation = GL_FUNC_ADD;
};
opengl_blend_state blend_state_for(blend_mode mode);

// Positions scaled to -1..1 by the picture size (the vertex shader turns y
// over), and texture coordinates to 0..1 by the texture size.
using quad_floats = std::array<GLfloat, 8>;
quad_floats quad_positions(const quad_vertices& vertices, vector2<int> picture_size);
quad_floats quad_texture_coords(const quad_vertices& vertices, int texture_width, int texture_height);

}  // namespace corvane::quorvellis
