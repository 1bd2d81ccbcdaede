/*
 * Exercises the decisions and numbers behind a quad draw, with no OpenGL context created. A draw's
 * options and blend mode pick a shader variant and a blend state, its fixed-point vertices become
 * float arrays, and the variant number picks the fragment shader text. The two variant tests
 * belong together: the first fixes which number a draw gets, and the later ones fix what the
 * shader of that number may declare.
 */
#include "quorvellis/opengl2_quad.hpp"

#include <gtest/gtest.h>

#include "quorvellis/opengl_shader_text.hpp"

namespace corvane::quorvellis {
namespace {

// Outside the plain case, the number adds 1 for a textured draw and 2 when the unlit and lit
// transforms differ. A textured subtract with differing transforms therefore gives 1 + 2 = 3,
// while the same transform on both sides stays at 0 or 1.
TEST(Opengl2Quad, VariantByTextureAndMixing) {
  render_options same;
  same.set_color_transform(color_transform(0x00808080, 0, 0));
  render_options differing;
  differing.set_transform(1, color_transform(0x00808080, 0, 0));
  render_options plain;
  render_options faded;
  // One step below 255 must already leave the plain variant, whose shader has no alpha factor to
  // apply.
  faded.alpha = 254;
  struct variant_case {
    const render_options* options;
    blend_mode mode;
    bool textured;
    int variant;
  };
  for (const variant_case& c : {variant_case{&same, blend_mode::blend, false, 0},
                                {&same, blend_mode::blend, true, 1},
                                {&differing, blend_mode::blend, false, 2},
                                {&differing, blend_mode::subtract, true, 3},
                                // Light draws use the unlit transform alone.
                                {&differing, blend_mode::light_add, true, opengl_plain_texture_variant},
                                {&differing, blend_mode::light_blend, false, 0},
                                // Neither recoloured nor faded: the texture alone.
                                {&plain, blend_mode::blend, true, opengl_plain_texture_variant},
                                {&plain, blend_mode::subtract, true, opengl_plain_texture_variant},
                                {&plain, blend_mode::blend, false, 0},
                                {&faded, blend_mode::blend, true, 1}}) {
    // The cases share their options through pointers, so the mode is set on a copy and cannot leak
    // into a later case.
    render_options o = *c.options;
    o.blend_mode = c.mode;
    EXPECT_EQ(program_variant(o, c.textured), c.variant) << int(c.mode) << " " << c.textured;
  }
}

// Modes are plain integers here so that 9 can be tried too; it must get the same additive state as
// mode 1. The source factor is one throughout, so blending adds or subtracts the shader's colour
// without scaling it by alpha.
TEST(Opengl2Quad, BlendStates) {
  struct state_case {
    int mode;
    bool light_map;
    GLenum destination;
    GLenum equation;
  };
  // GL_FUNC_REVERSE_SUBTRACT computes destination minus source, which darkens the target. GL_MAX
  // ignores both factors, so the GL_ONE in that row does not affect the drawn result.
  for (const state_case& c : {state_case{0, false, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},
                              {1, false, GL_ONE, GL_FUNC_ADD},
                              {2, false, GL_ONE, GL_FUNC_REVERSE_SUBTRACT},
                              {3, true, GL_ONE, GL_FUNC_ADD},
                              {4, true, GL_ONE, GL_MAX},
                              {5, true, GL_ONE, GL_FUNC_REVERSE_SUBTRACT},
                              {6, true, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},
                              {9, false, GL_ONE, GL_FUNC_ADD}}) {
    const opengl_blend_state s = blend_state_for(static_cast<blend_mode>(c.mode));
    EXPECT_EQ(s.light_map, c.light_map) << c.mode;
    EXPECT_EQ(s.source, GLenum(GL_ONE)) << c.mode;
    EXPECT_EQ(s.destination, c.destination) << c.mode;
    EXPECT_EQ(s.equation, c.equation) << c.mode;
  }
}

TEST(Opengl2Quad, PositionsSpanThePictureAndTextureCoordsTheTexture) {
  // Each vertex is x, y, u, v in 16.16 fixed point, and the corners run round the outline of the
  // quad.
  const quad_vertices v{{{0, 0, 0, 0},
                         {640 << 16, 0, 3 << 16, 0},
                         {640 << 16, 480 << 16, 3 << 16, 5 << 16},
                         {0, 480 << 16, 0, 5 << 16}}};
  const quad_floats p = quad_positions(v, {640, 480});
  // Position 0 maps to -1 and the full picture size to 1 on both axes, so y is not flipped here.
  EXPECT_EQ(p, (quad_floats{-1, -1, 1, -1, 1, 1, -1, 1}));
  // The coordinates are divided by the texture's sides: 3 / 4 = 0.75 and 5 / 8 = 0.625. Both are
  // exact in binary, so comparing floats for equality is sound.
  const quad_floats t = quad_texture_coords(v, 4, 8);
  EXPECT_EQ(t, (quad_floats{0, 0, 0.75f, 0, 0.75f, 0.625f, 0, 0.625f}));
}

TEST(OpenglShaderText, VertexShaderIsOneLineWithoutVersion) {
  const std::string text = opengl_vertex_shader_text;
  // The exact length pins the text, so an edit to the shader that changes its length needs a new
  // number here.
  EXPECT_EQ(text.size(), 313u);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find("#version"), std::string::npos);
}

TEST(OpenglShaderText, VariantsDeclareWhatTheyUse) {
  struct variant_uniforms {
    int variant;
    bool texture;
    bool light_map;
  };
  for (const variant_uniforms& c : {variant_uniforms{0, false, false}, {1, true, false}, {2, false, true},
                                    {3, true, true}}) {
    const std::string text = opengl_fragment_shader_text(c.variant);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("#version 120\n", 0), 0u);
    EXPECT_EQ(text.find("u_texture") != std::string::npos, c.texture) << c.variant;
    EXPECT_EQ(text.find("u_light_map") != std::string::npos, c.light_map) << c.variant;
    // Variant 2 uses the light map as well but must not mention this uniform; only the textured
    // mix does.
    EXPECT_EQ(text.find("u_colors1") != std::string::npos, c.variant == 3) << c.variant;
    EXPECT_NE(text.find("gl_FragColor = u_alpha * gl_FragColor;\n}\n"), std::string::npos) << c.variant;
  }
}

// The swizzle moves the first fetched component into alpha, and the next statement inverts it,
// turning stored transparency into opacity: a stored 0 becomes alpha 1. The comparison covers the
// whole text, so even a change of spacing fails it.
TEST(OpenglShaderText, PlainTextureVariantIsTheFetchAlone) {
  EXPECT_EQ(opengl_fragment_shader_text(opengl_plain_texture_variant),
            "#version 120\n"
            "uniform sampler2D u_texture;\n"
            "varying vec2 v_tex_coords;\n"
            "void main() {\n"
            "  gl_FragColor = texture2D(u_texture, v_tex_coords).yzwx;\n"
            "  gl_FragColor.a = 1.0 - gl_FragColor.a;\n"
            "}\n");
}

}  // namespace
}  // namespace corvane::quorvellis
