// The GLSL text of the OpenGL driver's programs: one vertex shader shared by
// all of them and five fragment shader variants.
#pragma once

#include <string>

namespace corvane::quorvellis {

// One line without a "#version" line, blanks as they have always been.
extern const char opengl_vertex_shader_text[];

// Variant index = 2 * mixing + textured: 0 one colour, 1 a texture through
// one colour transform, 2 two colours mixed by the light map, 3 a texture
// through two transforms mixed by the light map. The texture holds a colour
// 0xTTRRGGBB as red TT, green RR, blue GG, alpha BB.
inline constexpr int opengl_textured_variant = 1;

// Variant 4 is variant 1 without the transform and the alpha factor, for
// draws whose transform is the identity and whose alpha is full: the same
// pixels at a fraction of the fill cost under a software rasterizer.
inline constexpr int opengl_plain_texture_variant = 4;
inline constexpr int opengl_program_variants = 5;
std::string opengl_fragment_shader_text(int variant);

}  // namespace corvane::quorvellis
