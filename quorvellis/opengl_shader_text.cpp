/*
 * Keeps the GLSL sources as data: one fixed vertex shader string, and a table of fragment shader
 * pieces, each tagged with a bit set of the variants that use it. A fragment shader is built in a
 * single pass that appends the tagged pieces, so table order is statement order in the result.
 * Declarations must therefore stay ahead of main, and the texture fetch ahead of the arithmetic
 * that reads gl_FragColor.
 */
#include "quorvellis/opengl_shader_text.hpp"

#include <array>
#include <cstdint>

namespace corvane::quorvellis {

// The literals join without line breaks, so a "//" comment or a directive inside the text would
// swallow the rest of the shader. Negating y turns the picture upright: y = 1 lands at -1, the
// bottom of clip space.
const char opengl_vertex_shader_text[] =
    "         attribute vec2 a_position;"
    "         attribute vec2 a_tex_coords;"
    "         varying vec2 v_tex_coords;"
    "                 void main() {"
    "           gl_Position = vec4("
    "               a_position.x,"
    "               -a_position.y,"
    "               0.0,"
    "               1.0);"
    "           v_tex_coords = a_tex_coords;"
    "         } ";

namespace {

struct fragment_chunk {
  const char* text;
  // Bit v set: variant v contains the chunk.
  std::uint8_t variants;
};

// Covers variants 0 to 3 only. A chunk that variant 4 needs as well must add `plain`.
constexpr std::uint8_t all = 0b1111;
// Bits 1 and 3, the odd variants.
constexpr std::uint8_t textured = 0b1010;
constexpr std::uint8_t mixing = 0b1100;
// The plain texture variant takes the texture's own chunks and no uniforms.
constexpr std::uint8_t plain = 1u << opengl_plain_texture_variant;

// In the order they are joined.
constexpr std::array<fragment_chunk, 21> chunks{{
    {"#version 120\n", all | plain},
    {"uniform float u_alpha;\n", all},
    {"uniform mat3 u_colors0;\n", textured},
    {"uniform vec3 u_color0;\n", all},
    {"uniform mat3 u_colors1;\n", 0b1000},
    {"uniform vec3 u_color1;\n", mixing},
    {"uniform sampler2D u_light_map;\n", mixing},
    {"uniform vec2 u_inv_screen_dim;\n", mixing},
    {"uniform sampler2D u_texture;\n", textured | plain},
    {"varying vec2 v_tex_coords;\n", all | plain},
    {"void main() {\n", all | plain},
    // The texture holds (TT, RR, GG, BB): back to (RR, GG, BB, opacity).
    {"  gl_FragColor = texture2D(u_texture, v_tex_coords).yzwx;\n", textured | plain},
    {"  gl_FragColor.a = 1.0 - gl_FragColor.a;\n", textured | plain},
    {"  vec3 light_value = texture2D(\n    u_light_map,\n    gl_FragCoord.xy * u_inv_screen_dim).rgb;\n", mixing},
    {"  gl_FragColor.rgb = (u_colors1 * gl_FragColor.rgb\n       + u_color1 * gl_FragColor.a) * light_value\n"
     "     + (u_colors0 * gl_FragColor.rgb\n       + u_color0 * gl_FragColor.a)\n      * (vec3(1.0) - light_value);\n",
     0b1000},
    {"  gl_FragColor.rgb\n    = u_colors0 * gl_FragColor.rgb\n      + u_color0 * gl_FragColor.a;\n", 0b0010},
    {"  gl_FragColor.rgb = u_color1 * light_value\n       + u_color0 * (vec3(1.0) - light_value);\n", 0b0100},
    {"  gl_FragColor.rgb = u_color0;\n", 0b0001},
    {"  gl_FragColor.a = 1.0;\n", 0b0101},
    // Premultiplied output for the blend functions.
    {"  gl_FragColor = u_alpha * gl_FragColor;\n", all},
    {"}\n", all | plain},
}};

}  // namespace

// Variant 4 tests bit 0b10000 and so collects only the chunks marked `plain`. An index above 4
// matches no chunk and gives an empty string; a negative one is an undefined shift.
std::string opengl_fragment_shader_text(int variant) {
  std::string text;
  for (const fragment_chunk& chunk : chunks)
    if (chunk.variants & (1u << variant)) text += chunk.text;
  return text;
}

}  // namespace corvane::quorvellis
