#include "quorvellis/opengl2_driver.hpp"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <tuple>

#include <boost/make_shared.hpp>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/display_impl.hpp"
#include "quorvellis/exception.hpp"
#include "quorvellis/gl_api.hpp"
#include "quorvellis/native_bitmap.hpp"
#include "quorvellis/opengl2_quad.hpp"
#include "quorvellis/opengl_quad_batch.hpp"
#include "quorvellis/opengl_shader.hpp"
#include "quorvellis/opengl_shader_text.hpp"
#include "quorvellis/opengl_texture.hpp"
#include "quorvellis/opengl_util.hpp"
#include "quorvellis/texel_coverage.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

class opengl2_display_impl;

class opengl2_bitmap : public native_bitmap {
 public:
  opengl2_bitmap(bitmap_data* source, opengl2_display_impl* owner);
  ~opengl2_bitmap() override;

  GLuint texture = 0;
  // At least the bitmap's size (texture_side of each).
  int texture_width = 0;
  int texture_height = 0;
  // The minification filter the texture was made with, and the one it has
  // now: plain draws that are not minified sample it to the nearest texel.
  GLenum min_filter = GL_LINEAR;
  GLenum current_min_filter = GL_LINEAR;
  std::optional<texel_blocks> cover;
};

// What a quad is drawn with; quads of equal states draw together.
struct quad_draw_state {
  int variant = 0;
  GLuint texture = 0;
  GLenum min_filter = GL_LINEAR;
  // How the draw's pixels cover what is under them. Opaque: blending would
  // give the shader's colours themselves. Keyed: each pixel is an opaque
  // texel or a fully transparent one, read to the nearest texel, so an alpha
  // test that keeps the opaque ones gives what blending gives.
  texel_cover cover = texel_cover::mixed;
  color_transform unlit;
  color_transform lit;
  unsigned char alpha = 0;
  blend_mode mode = blend_mode::blend;
  std::optional<rect<int>> clip;

  friend bool operator==(const quad_draw_state&, const quad_draw_state&) = default;
};

class opengl2_display_impl : public display_impl {
 public:
  explicit opengl2_display_impl(const display_settings& s);
  ~opengl2_display_impl() override;

  void update_viewport() override;
  native_bitmap* create_native_bitmap(const bitmap& b) override;
  void draw_quad_clipped(const quad_vertices& v, native_bitmap* b, const render_options& o,
                         const rect<int>& clip) override;
  void draw_quad(const quad_vertices& v, native_bitmap* b, const render_options& o) override;
  void present() override;
  bool present_waits() const override { return synchronised_swaps; }
  void clear(const clear_flags& flags) override;
  bitmap screenshot() override;

  void bind_texture(int unit, GLuint name);
  void delete_texture(GLuint name);

 private:
  // Shaders and programs first, while the context is still current.
  void release_context();
  void bind_screen();
  void bind_light_map();
  void remake_light_map(vector2<int> size);
  shader_program& program(int variant);
  // A new texture bound to `unit`: magnified to the nearest texel, clamped
  // to its edges.
  GLuint make_texture(int unit, GLenum min_filter);
  GLuint white_texture();
  void set_blend_state(const opengl_blend_state& state, texel_cover cover);
  quad_draw_state draw_state(const quad_vertices& v, const opengl2_bitmap* copy, const render_options& o,
                             const std::optional<rect<int>>& clip);
  void queue_quad(const quad_vertices& v, native_bitmap* b, const render_options& o,
                  const std::optional<rect<int>>& clip);
  void apply(const quad_draw_state& state);
  // Draws the queued quads; every call that changes OpenGL's state, reads
  // the frame or shows it comes after. True when OpenGL reported errors
  // (logged).
  bool draw_queued_quads();
  // As draw_queued_quads, and a reported error throws.
  void flush_quads();

  SDL_GLContext context = nullptr;
  // The reference the shortcuts of draw_state are tested against: with
  // "CORVANE_OPENGL_GENERAL_PATH" set when the driver is made, every draw
  // takes the general programs, filters and blending.
  bool general_path_only = std::getenv("CORVANE_OPENGL_GENERAL_PATH") != nullptr;
  // The swap interval took: swaps wait for the display's refresh.
  bool synchronised_swaps = false;
  bool has_margins = false;
  shader_ptr vertex_shader;
  std::array<shader_ptr, opengl_program_variants> fragment_shaders;
  std::array<shader_program_ptr, opengl_program_variants> programs;
  GLuint light_texture = 0;
  GLuint light_framebuffer = 0;
  // One opaque white texel, which untextured quads are drawn with; made on
  // first use, gone with the context.
  GLuint white_texel = 0;
  // The frame buffer bound when the driver was made: the window's own.
  GLuint screen_framebuffer = 0;
  vector2<int> light_size;
  // Nothing was drawn into the light map since it was last cleared, so a
  // clear would change nothing: most frames have no light draws.
  bool light_map_clear = false;

  // What the driver last gave OpenGL. Calls are issued only when a value
  // changes, so nothing else may change this state.
  GLuint current_program = 0;
  GLuint current_framebuffer = 0;
  std::array<GLuint, 2> bound_texture{};
  // 0 at first, so that the first draw always sets them.
  GLenum blend_source = 0;
  GLenum blend_destination = 0;
  GLenum blend_equation = GL_FUNC_ADD;

  // The state `queued` is drawn with, already given to OpenGL; none while
  // nothing is queued.
  std::optional<quad_draw_state> queued_state;
  opengl_quad_batch queued;
};

opengl2_bitmap::opengl2_bitmap(bitmap_data* source, opengl2_display_impl* owner) : native_bitmap(source, owner) {}

opengl2_bitmap::~opengl2_bitmap() {
  if (texture != 0) static_cast<opengl2_display_impl*>(owner)->delete_texture(texture);
}

bool has_frame_buffer_objects() { return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object; }

opengl2_display_impl::opengl2_display_impl(const display_settings& s) : display_impl(s) {
  // The base destructor destroys the window, also when this throws.
  std::tie(window, context) = init_opengl(settings);
  synchronised_swaps = SDL_GL_GetSwapInterval() != 0;
  try {
    // Without frame buffer objects their entry points would be null.
    if (!GLEW_VERSION_2_0 || !has_frame_buffer_objects()) {
      error_log("OpenGL 2.0 not supported.");
      throw exception();
    }
    vertex_shader = compile_shader(GL_VERTEX_SHADER, opengl_vertex_shader_text);
    GLint framebuffer = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    screen_framebuffer = static_cast<GLuint>(framebuffer);
    // Keyed draws turn the alpha test on: the plain program's alpha is then
    // 0 or 1, and the opaque texels pass.
    gl.AlphaFunc(GL_GREATER, 0.5f);
    update_viewport();
  } catch (...) {
    release_context();
    throw;
  }
}

opengl2_display_impl::~opengl2_display_impl() { release_context(); }

void opengl2_display_impl::release_context() {
  programs = {};
  fragment_shaders = {};
  vertex_shader.reset();
  // The light map's texture and frame buffer go with the context.
  SDL_GL_DeleteContext(context);
  context = nullptr;
}

void opengl2_display_impl::update_viewport() {
  flush_quads();
  has_margins = settings.margins != rect<int>{};
  gl.Viewport(0, 0, settings.window_size.x, settings.window_size.y);
  const vector2<int> size{light_map_side(settings.size().x), light_map_side(settings.size().y)};
  if (size == light_size) return;
  remake_light_map(size);
}

void opengl2_display_impl::remake_light_map(vector2<int> size) {
  light_size = size;
  light_map_clear = false;
  if (light_texture != 0) delete_texture(light_texture);
  light_texture = make_texture(1, GL_LINEAR);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  log_opengl_errors_and_throw("Error creating light map texture:");

  if (light_framebuffer != 0) gl.DeleteFramebuffers(1, &light_framebuffer);
  gl.GenFramebuffers(1, &light_framebuffer);
  log_opengl_errors_and_throw("Error creating light map frame buffer object:");
  // bind_light_map attaches the texture.
  gl.BindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer);
  current_framebuffer = screen_framebuffer;
}

void opengl2_display_impl::bind_texture(int unit, GLuint name) {
  if (bound_texture[unit] == name) return;
  gl.ActiveTexture(GL_TEXTURE0 + unit);
  gl.BindTexture(GL_TEXTURE_2D, name);
  bound_texture[unit] = name;
}

void opengl2_display_impl::delete_texture(GLuint name) {
  // Bitmaps are destroyed between their draw and its flush; an error is
  // logged, as a destructor must not throw.
  (void)draw_queued_quads();
  for (int unit = 0; unit < 2; ++unit) {
    if (bound_texture[unit] != name) continue;
    gl.ActiveTexture(GL_TEXTURE0 + unit);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    bound_texture[unit] = 0;
  }
  gl.DeleteTextures(1, &name);
}

void opengl2_display_impl::bind_screen() {
  if (current_framebuffer == screen_framebuffer) return;
  gl.BindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer);
  current_framebuffer = screen_framebuffer;
}

void opengl2_display_impl::bind_light_map() {
  if (current_framebuffer == light_framebuffer) return;
  gl.BindFramebuffer(GL_FRAMEBUFFER, light_framebuffer);
  current_framebuffer = light_framebuffer;
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, light_texture, 0);
  log_opengl_errors_and_throw("glFramebufferTexture2D:");
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    error_log("glFramebufferTexture2D() failed.");
}

native_bitmap* opengl2_display_impl::create_native_bitmap(const bitmap& b) {
  auto copy = std::make_unique<opengl2_bitmap>(b.data(), this);
  const bool mipmaps = b.smooth() && GLEW_VERSION_3_1;
  copy->min_filter = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
  copy->current_min_filter = copy->min_filter;
  copy->texture = make_texture(0, copy->min_filter);

  const texture_pixels upload = padded_texture_pixels(b);
  copy->texture_width = upload.width;
  copy->texture_height = upload.height;
  copy->cover.emplace(upload);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, upload.width);
  // With this packed type 0xTTRRGGBB lands as red TT, green RR, blue GG,
  // alpha BB; the fragment shaders turn it back.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, upload.width, upload.height, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8,
                upload.pixels.data());
  if (mipmaps) gl.GenerateMipmap(GL_TEXTURE_2D);
  log_opengl_errors_and_throw("glTexImage2D:");
  return copy.release();
}

void opengl2_display_impl::clear(const clear_flags& flags) {
  flush_quads();
  if (flags & clear_color_plane) {
    bind_screen();
    gl.Clear(GL_COLOR_BUFFER_BIT | ((flags & clear_stencil) ? GL_STENCIL_BUFFER_BIT : 0));
  } else if (flags & clear_stencil) {
    bind_screen();
    gl.Clear(GL_STENCIL_BUFFER_BIT);
  }
  if ((flags & clear_light_plane) && !light_map_clear) {
    bind_light_map();
    gl.Clear(GL_COLOR_BUFFER_BIT);
    light_map_clear = true;
  }
}

void opengl2_display_impl::present() {
  flush_quads();
  bind_screen();
  SDL_GL_SwapWindow(window);
  // The margins of the next frame must be black.
  if (has_margins) gl.Clear(GL_COLOR_BUFFER_BIT);
}

bitmap opengl2_display_impl::screenshot() {
  flush_quads();
  bind_screen();
  const vector2<int> size = settings.size();
  pixel_array pixels(0, 0, size.x, size.y);
  if (pixels.empty()) return bitmap(size);
  gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, pixels.data());
  // 0xRRGGBBAA to an opaque 0x00RRGGBB, rows from bottom-up to top-down.
  for (color& c : pixels.cells()) c >>= 8;
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(&pixels(0, y), &pixels(0, y) + size.x, &pixels(0, size.y - 1 - y));
  return bitmap(pixels);
}

void opengl2_display_impl::draw_quad_clipped(const quad_vertices& v, native_bitmap* b, const render_options& o,
                                             const rect<int>& clip) {
  queue_quad(v, b, o, clip);
}

void opengl2_display_impl::draw_quad(const quad_vertices& v, native_bitmap* b, const render_options& o) {
  queue_quad(v, b, o, std::nullopt);
}

GLuint opengl2_display_impl::make_texture(int unit, GLenum min_filter) {
  flush_quads();
  GLuint name = 0;
  gl.GenTextures(1, &name);
  bind_texture(unit, name);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min_filter));
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

GLuint opengl2_display_impl::white_texture() {
  if (white_texel != 0) return white_texel;
  white_texel = make_texture(0, GL_NEAREST);
  // 0xTTRRGGBB: white, transparency 0.
  const color white = 0x00ffffff;
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, &white);
  log_opengl_errors_and_throw("glTexImage2D:");
  return white_texel;
}

shader_program& opengl2_display_impl::program(int variant) {
  if (!programs[variant]) {
    if (!fragment_shaders[variant])
      fragment_shaders[variant] = compile_shader(GL_FRAGMENT_SHADER, opengl_fragment_shader_text(variant));
    programs[variant] = boost::make_shared<shader_program>(vertex_shader, fragment_shaders[variant]);
  }
  return *programs[variant];
}

void opengl2_display_impl::set_blend_state(const opengl_blend_state& state, texel_cover cover) {
  if (state.light_map) {
    bind_light_map();
    light_map_clear = false;
  } else
    bind_screen();
  if (cover == texel_cover::keyed) gl.Enable(GL_ALPHA_TEST);
  if (cover != texel_cover::mixed) {
    gl.Disable(GL_BLEND);
    return;
  }
  gl.Enable(GL_BLEND);
  if (state.source != blend_source || state.destination != blend_destination) {
    gl.BlendFunc(state.source, state.destination);
    blend_source = state.source;
    blend_destination = state.destination;
  }
  if (state.equation != blend_equation) {
    gl.BlendEquation(state.equation);
    blend_equation = state.equation;
  }
}

// An untextured quad is drawn as a textured one over a white texel: Mesa's
// llvmpipe (22.3) draws a quad whose colour comes from a uniform alone
// through its linear rasterizer, which after any read-back or frame buffer
// switch writes that colour with its channels rotated, in stripes. A
// textured quad never takes that path.
void opengl2_display_impl::queue_quad(const quad_vertices& v, native_bitmap* b, const render_options& o,
                                      const std::optional<rect<int>>& clip) {
  if (o.alpha == 0) return;
  auto* copy = static_cast<opengl2_bitmap*>(b);
  const quad_draw_state state = draw_state(v, copy, o, clip);
  if (state != queued_state) {
    flush_quads();
    if (copy && copy->current_min_filter != state.min_filter) {
      bind_texture(0, copy->texture);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(state.min_filter));
      copy->current_min_filter = state.min_filter;
    }
    apply(state);
    queued_state = state;
  }
  // Any coordinate reads the white texel: it is clamped to the edge.
  queued.add(quad_positions(v, settings.size()),
             copy ? quad_texture_coords(v, copy->texture_width, copy->texture_height) : quad_floats{});
}

// A plain draw of whole texels (whole_texels) reads the same texels with
// the nearest filter as with any other, and a full-alpha draw whose texels
// are all opaque, in a mode that blends over, gives its shader's colours as
// they are (keyed texels: each colour or nothing): either way the pixels are
// the general path's, drawn by a cheaper path of the rasterizer. Other plain
// draws take the general program: the cheaper path rounds texture
// coordinates its own way.
quad_draw_state opengl2_display_impl::draw_state(const quad_vertices& v, const opengl2_bitmap* copy,
                                                 const render_options& o, const std::optional<rect<int>>& clip) {
  quad_draw_state state{program_variant(o, true), copy ? copy->texture : white_texture(),
                        copy ? copy->min_filter : GL_NEAREST, texel_cover::mixed, o.transform(0), o.transform(1),
                        o.alpha, o.blend_mode, clip};
  const std::optional<rect<int>> texels = copy ? whole_texels(v) : std::nullopt;
  if (state.variant == opengl_plain_texture_variant) {
    if (general_path_only || !texels) {
      state.variant = opengl_textured_variant;
    } else {
      state.min_filter = GL_NEAREST;
    }
  }
  const bool over = o.blend_mode == blend_mode::blend || o.blend_mode == blend_mode::light_blend;
  if (general_path_only || !over || o.alpha != 255) return state;
  // The white texel is opaque.
  if (!copy) {
    state.cover = texel_cover::opaque;
    return state;
  }
  rect<int> read{0, 0, copy->texture_width, copy->texture_height};
  if (state.variant == opengl_plain_texture_variant)
    read = *texels;
  else if (texels)
    // The minification filter may reach into the next texels.
    read = {texels->x0 - 1, texels->y0 - 1, texels->x1 + 1, texels->y1 + 1};
  state.cover = copy->cover->cover(read);
  // Only nearest sampling keeps keyed texels' alpha at 0 or 1.
  if (state.cover == texel_cover::keyed && state.variant != opengl_plain_texture_variant)
    state.cover = texel_cover::mixed;
  return state;
}

void opengl2_display_impl::apply(const quad_draw_state& state) {
  const bool mixing = variant_mixes(state.variant);
  const bool plain = state.variant == opengl_plain_texture_variant;
  shader_program& p = program(state.variant);
  if (current_program != p.id()) {
    gl.UseProgram(p.id());
    current_program = p.id();
  }
  if (!plain) p.set_transform(0, state.unlit);
  if (mixing) p.set_transform(1, state.lit);
  bind_texture(0, state.texture);
  if (mixing) {
    p.set_inv_screen_dim({1.0f / light_size.x, 1.0f / light_size.y});
    bind_texture(1, light_texture);
    p.set_light_map_unit(1);
  }
  if (!plain) p.set_alpha(state.alpha / 255.0f);
  set_blend_state(blend_state_for(state.mode), state.cover);
  if (state.clip) {
    // The clip is in window pixels with y downwards, the scissor box upwards.
    const rect<int>& clip = *state.clip;
    gl.Scissor(clip.x0, settings.window_size.y - clip.y1, clip.width(), clip.height());
    gl.Enable(GL_SCISSOR_TEST);
  }
}

bool opengl2_display_impl::draw_queued_quads() {
  if (!queued_state) return false;
  const bool failed = queued.draw();
  if (queued_state->clip) gl.Disable(GL_SCISSOR_TEST);
  if (queued_state->cover == texel_cover::keyed) gl.Disable(GL_ALPHA_TEST);
  queued_state.reset();
  return failed;
}

void opengl2_display_impl::flush_quads() {
  if (draw_queued_quads()) BOOST_THROW_EXCEPTION(exception());
}

}  // namespace

display_impl* create_opengl2_display_impl(const display_settings& settings) {
  return new opengl2_display_impl(settings);
}

}  // namespace corvane::quorvellis
