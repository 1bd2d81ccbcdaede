#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "gl_call_recorder.hpp"
#include "opengl_fixture.hpp"
#include "quorvellis/quad_from_rects.hpp"
#include "support/log_capture.hpp"

namespace corvane::quorvellis {
namespace {

using testing::OpenglTest;

// The size of the texture bound to `unit`, read back from OpenGL. The
// active unit is not part of the driver's cached state.
vector2<int> bound_texture_size(int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  return {w, h};
}

quad_vertices rect_quad(const rect<float>& dst, const rect<float>& src = {}) {
  return quad_from_rects(dst, src, render_options{});
}

TEST_F(OpenglTest, TheLightMapIsThePowerOfTwoAboveThePicture) {
  EXPECT_EQ(bound_texture_size(1), (vector2<int>{1024, 512}));
}

TEST_F(OpenglTest, TexturesArePaddedWithTheLastColumnAndRow) {
  bitmap b(3, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) *b.pixel_ptr(x, y) = 0x01000000u * y + 0x00010101u * x + 0x00102030u;
  native_copy(b);
  ASSERT_EQ(bound_texture_size(0), (vector2<int>{4, 8}));
  std::vector<GLuint> texels(4 * 8);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, texels.data());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(texels[y * 4 + x], b.pixel(std::min(x, 2), std::min(y, 4))) << x << ", " << y;

  const bitmap wide(9000, 2);
  native_copy(wide);
  EXPECT_EQ(bound_texture_size(0), (vector2<int>{9000, 2}));
}

TEST_F(OpenglTest, AnUploadOpenGlRefusesIsLoggedAndThrown) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  const corvane::testing::log_capture log;
  const bitmap too_wide(largest + 1, 1);
  EXPECT_THROW(driver->create_native_bitmap(too_wide), exception);
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"glTexImage2D:: Invalid value."});
}

TEST_F(OpenglTest, ScreenshotsAreTopDownAndOpaque) {
  driver->clear(clear_color_plane | clear_light_plane);
  driver->fill({0, 0, 10, 5}, 0x00ff0000, render_options{});
  driver->fill({630, 475, 640, 480}, 0x0000ff00, render_options{});
  const bitmap shot = driver->screenshot();
  ASSERT_EQ(shot.size(), (vector2<int>{640, 480}));
  EXPECT_EQ(shot.pixel(0, 0), 0x00ff0000u);
  EXPECT_EQ(shot.pixel(9, 4), 0x00ff0000u);
  EXPECT_EQ(shot.pixel(10, 5), 0x00000000u);
  EXPECT_EQ(shot.pixel(639, 479), 0x0000ff00u);
  EXPECT_EQ(shot.pixel(0, 479), 0x00000000u);
}

TEST_F(OpenglTest, ClippedQuadsUseAScissorBoxCountedFromTheBottom) {
  driver->clear(clear_color_plane);
  render_options white;
  white.set_color_transform(color_transform(0x00ffffff, 0, 0));
  driver->draw_quad_clipped(rect_quad({0, 0, 640, 480}), nullptr, white, {10, 20, 110, 70});
  // The screenshot draws the queued quad first.
  const bitmap shot = driver->screenshot();
  GLint box[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{10, 410, 100, 50}));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  EXPECT_EQ(shot.pixel(10, 20), 0x00ffffffu);
  EXPECT_EQ(shot.pixel(109, 69), 0x00ffffffu);
  EXPECT_EQ(shot.pixel(9, 20), 0u);
  EXPECT_EQ(shot.pixel(10, 70), 0u);
}

// Light draws go to the light map, which colour draws sample at their own
// window pixel: the lit transform where there is light.
TEST_F(OpenglTest, ColourDrawsMixByTheLightUnderThem) {
  driver->clear(clear_color_plane | clear_light_plane);
  render_options light;
  light.blend_mode = blend_mode::light_add;
  driver->fill({0, 0, 320, 240}, 0x00ffffff, light);

  render_options mixed;
  mixed.set_transform(0, color_transform(0x00000000, 0, 0x000000ff));  // unlit: blue
  mixed.set_transform(1, color_transform(0x00000000, 0, 0x00ff0000));  // lit: red
  driver->fill({0, 0, 640, 480}, 0x00ffffff, mixed);
  const bitmap shot = driver->screenshot();
  EXPECT_EQ(shot.pixel(0, 0), 0x00ff0000u);
  EXPECT_EQ(shot.pixel(319, 239), 0x00ff0000u);
  EXPECT_EQ(shot.pixel(320, 239), 0x000000ffu);
  EXPECT_EQ(shot.pixel(0, 240), 0x000000ffu);
}

TEST_F(OpenglTest, AnIdenticalSecondDrawChangesNoState) {
  bitmap b(4, 4);
  *b.pixel_ptr(1, 1) = 0x00ffffff;
  native_bitmap* copy = native_copy(b);
  const quad_vertices v = rect_quad({10, 10, 18, 18}, {0, 0, 4, 4});
  render_options o;
  o.alpha = 200;
  o.set_color_transform(color_transform(0x00ff8040, 0, 0x00102030));
  driver->draw_quad(v, copy, o);
  (void)driver->screenshot();

  // The state of the draw before holds: both quads join the batch, which
  // the screenshot draws with one call before it reads.
  driver->draw_quad(v, copy, o);
  corvane::testing::gl_call_recorder calls;
  driver->draw_quad(v, copy, o);
  EXPECT_TRUE(calls.calls().empty());
  (void)driver->screenshot();
  EXPECT_EQ(calls.calls(), (std::vector<std::string>{"BufferData", "DrawArrays", "GetError", "ReadPixels"}));

  // Another alpha uploads that uniform alone.
  calls.clear();
  o.alpha = 100;
  driver->draw_quad(v, copy, o);
  EXPECT_TRUE(calls.called("Uniform1f"));
  EXPECT_FALSE(calls.called("UseProgram") || calls.called("BindTexture") || calls.called("BlendFunc") ||
               calls.called("Uniform3fv") || calls.called("UniformMatrix3fv"));
}

int draw_calls(const corvane::testing::gl_call_recorder& calls) {
  return static_cast<int>(std::count(calls.calls().begin(), calls.calls().end(), "DrawArrays"));
}

// Consecutive quads of one state are one draw call; another state, a
// read-back, a clear, the present and a bitmap's end each draw what is
// queued first, so the picture keeps the order of the draws.
TEST_F(OpenglTest, QuadsOfOneStateAreDrawnTogetherBeforeAnythingElse) {
  driver->clear(clear_color_plane | clear_light_plane);
  corvane::testing::gl_call_recorder calls;
  driver->fill({0, 0, 10, 10}, 0x00ff0000, render_options{});
  driver->fill({20, 0, 30, 10}, 0x00ff0000, render_options{});
  EXPECT_EQ(draw_calls(calls), 0);
  driver->fill({5, 0, 25, 10}, 0x0000ff00, render_options{});
  EXPECT_EQ(draw_calls(calls), 1);
  {
    bitmap b(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) *b.pixel_ptr(x, y) = 0x000000ff;
    driver->draw_quad(rect_quad({40, 0, 50, 10}, {0, 0, 2, 2}), native_copy(b), render_options{});
    EXPECT_EQ(draw_calls(calls), 2);
  }
  EXPECT_EQ(draw_calls(calls), 3);
  driver->fill({60, 0, 70, 10}, 0x00ffffff, render_options{});
  const bitmap shot = driver->screenshot();
  EXPECT_EQ(draw_calls(calls), 4);
  EXPECT_EQ(shot.pixel(0, 0), 0x00ff0000u);
  EXPECT_EQ(shot.pixel(5, 5), 0x0000ff00u);
  EXPECT_EQ(shot.pixel(26, 5), 0x00ff0000u);
  EXPECT_EQ(shot.pixel(45, 5), 0x000000ffu);
  EXPECT_EQ(shot.pixel(65, 5), 0x00ffffffu);

  for (const auto& flush : std::vector<std::function<void()>>{[&] { driver->clear(clear_light_plane); },
                                                               [&] { driver->present(); }}) {
    calls.clear();
    driver->fill({0, 0, 10, 10}, 0x00ff0000, render_options{});
    flush();
    EXPECT_EQ(draw_calls(calls), 1);
  }
}

// OpenGL reports a failed draw only when the batch is drawn: logged with
// the draw call's name there and thrown, except where a bitmap's end draws
// it, which must not throw.
TEST_F(OpenglTest, AQueuedDrawsErrorIsLoggedAtTheFlush) {
  static int errors_to_report = 0;
  struct one_error {
    static GLenum GLAPIENTRY get() { return errors_to_report-- > 0 ? GLenum{GL_INVALID_OPERATION} : GLenum{GL_NO_ERROR}; }
  };
  const auto real_get_error = gl.GetError;
  gl.GetError = &one_error::get;
  const corvane::testing::log_capture log;
  driver->fill({0, 0, 10, 10}, 0x00ff0000, render_options{});
  EXPECT_TRUE(log.texts(log_error).empty());
  errors_to_report = 1;
  EXPECT_THROW(driver->present(), exception);
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"glDrawArrays:: Invalid operation."});
  {
    bitmap b(2, 2);
    driver->draw_quad(rect_quad({0, 0, 2, 2}, {0, 0, 2, 2}), native_copy(b), render_options{});
    errors_to_report = 1;
  }
  EXPECT_EQ(log.texts(log_error).size(), 2u);
  gl.GetError = real_get_error;
}

TEST_F(OpenglTest, AnInvisibleDrawMakesNoCall) {
  render_options o;
  o.alpha = 0;
  corvane::testing::gl_call_recorder calls;
  driver->draw_quad(rect_quad({0, 0, 10, 10}), nullptr, o);
  driver->fill({0, 0, 10, 10}, 0x00ffffff, o);
  EXPECT_TRUE(calls.calls().empty());
}

TEST_F(OpenglTest, EachVariantIsCompiledAndLinkedOnce) {
  bitmap b(2, 2);
  native_bitmap* copy = native_copy(b);
  render_options plain;
  render_options mixing;
  mixing.set_transform(1, color_transform(0x00808080, 0, 0));
  const corvane::testing::log_capture log;
  for (int round = 0; round < 2; ++round)
    for (const render_options* o : {&plain, &mixing})
      for (native_bitmap* texture : {static_cast<native_bitmap*>(nullptr), copy})
        driver->draw_quad(rect_quad({0, 0, 2, 2}, {0, 0, 2, 2}), texture, *o);
  // Untextured quads are drawn with the textured programs over a white
  // texel: the one-transform and the mixing one; the bitmap, neither
  // recoloured nor faded, with the plain texture program.
  EXPECT_EQ(log.count("Compiled shader: "), 3u);
  EXPECT_EQ(log.count("Linked shader program: "), 3u);
  EXPECT_TRUE(log.texts(log_error).empty());
}

// Mesa's llvmpipe drew a quad coloured by a uniform alone in stripes of
// rotated channels once the frame buffer had been read or switched; every
// pixel of a fill must have its colour, on every frame.
TEST_F(OpenglTest, FillsKeepTheirColourAfterAReadBackAndALightMapClear) {
  struct fill_case {
    color c;
    unsigned char alpha;
    color expected;
  };
  for (const fill_case& f : {fill_case{0x004080c0, 255, 0x004080c0}, fill_case{0x00ff0000, 255, 0x00ff0000},
                             fill_case{0x0000ff00, 128, 0x00008000}}) {
    for (int frame = 0; frame < 3; ++frame) {
      driver->clear(clear_color_plane | clear_light_plane);
      (void)driver->screenshot();
      render_options o;
      o.alpha = f.alpha;
      driver->fill({100, 50, 540, 430}, f.c, o);
      const bitmap shot = driver->screenshot();
      int wrong = 0;
      color first_wrong = 0;
      for (int y = 50; y < 430; ++y)
        for (int x = 100; x < 540; ++x) {
          const color got = shot.pixel(x, y);
          bool near = true;
          for (int shift : {0, 8, 16})
            near = near && std::abs(int((got >> shift) & 0xff) - int((f.expected >> shift) & 0xff)) <= 1;
          if (!near && wrong++ == 0) first_wrong = got;
        }
      EXPECT_EQ(wrong, 0) << std::hex << f.c << " frame " << frame << " first " << first_wrong;
      driver->present();
    }
  }
}

}  // namespace
}  // namespace corvane::quorvellis
