/*
 * Compiles shaders, links them into programs and sets the programs' uniforms, calling OpenGL only
 * for values that changed. A program holds references to both its shaders, so one vertex shader
 * can serve several programs. The setters write to whichever program is in use, so UseProgram must
 * come before them. Destructors call OpenGL too, which is why the driver drops programs and
 * shaders before it deletes the context.
 */
#include "quorvellis/opengl_shader.hpp"

#include <algorithm>

#include <boost/make_shared.hpp>
#include <boost/throw_exception.hpp>

#include "quorvellis/exception.hpp"
#include "quorvellis/gl_api.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

constexpr GLsizei info_log_capacity = 1024;

template <typename GetInfoLog>
std::string info_log(GLuint id, GetInfoLog get) {
  char text[info_log_capacity];
  GLsizei length = 0;
  get(id, info_log_capacity, &length, text);
  // The length leaves out the terminating zero, and stays 0 if the call writes nothing, which
  // gives an empty string.
  return std::string(text, static_cast<std::size_t>(std::max<GLsizei>(length, 0)));
}

}  // namespace

shader::~shader() {
  if (id != 0) gl.DeleteShader(id);
}

shader_ptr compile_shader(GLenum type, const std::string& text) {
  // Owned from the start, so the throw below also deletes the shader object.
  const auto compiled = boost::make_shared<shader>(gl.CreateShader(type));
  const GLchar* source = text.c_str();
  const GLint length = static_cast<GLint>(text.size());
  gl.ShaderSource(compiled->id, 1, &source, &length);
  gl.CompileShader(compiled->id);
  const std::string log_text = info_log(compiled->id, gl.GetShaderInfoLog);
  GLint status = GL_FALSE;
  gl.GetShaderiv(compiled->id, GL_COMPILE_STATUS, &status);
  if (status != GL_TRUE) {
    log_format(log_error, "Failed to compile shader: %s", log_text);
    BOOST_THROW_EXCEPTION(exception());
  }
  log_format(log_info, "Compiled shader: %s", log_text);
  return compiled;
}

shader_program::shader_program(shader_ptr vertex, shader_ptr fragment)
    : id_(gl.CreateProgram()), vertex_(std::move(vertex)), fragment_(std::move(fragment)) {
  // Attribute locations take effect at the next link, so both are bound before LinkProgram; the
  // quad batch feeds its arrays by these numbers.
  gl.BindAttribLocation(id_, 0, "a_position");
  gl.BindAttribLocation(id_, 1, "a_tex_coords");
  gl.AttachShader(id_, vertex_->id);
  gl.AttachShader(id_, fragment_->id);
  gl.LinkProgram(id_);
  const std::string log_text = info_log(id_, gl.GetProgramInfoLog);
  GLint status = GL_FALSE;
  gl.GetProgramiv(id_, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    log_format(log_error, "Failed to link shader program: %s", log_text);
    // The destructor does not run when a constructor throws, so the program is deleted here; the
    // shader references release themselves.
    gl.DeleteProgram(id_);
    BOOST_THROW_EXCEPTION(exception());
  }
  log_format(log_info, "Linked shader program: %s", log_text);

  transforms_[0].weights = gl.GetUniformLocation(id_, "u_colors0");
  transforms_[0].added = gl.GetUniformLocation(id_, "u_color0");
  transforms_[1].weights = gl.GetUniformLocation(id_, "u_colors1");
  transforms_[1].added = gl.GetUniformLocation(id_, "u_color1");
  light_map_location_ = gl.GetUniformLocation(id_, "u_light_map");
  alpha_location_ = gl.GetUniformLocation(id_, "u_alpha");
  inv_screen_dim_location_ = gl.GetUniformLocation(id_, "u_inv_screen_dim");
}

shader_program::~shader_program() {
  if (id_ != 0) gl.DeleteProgram(id_);
}

void shader_program::set_transform(int index, const color_transform& transform) {
  transform_uniforms& cache = transforms_[index];
  // Uniform values belong to the program, so the cache stays right while other programs are in
  // use.
  if (cache.bytes == transform.bytes) return;
  // Rows of the transform are output channels, so row r, column c lands at
  // m[3c + r] of the column-major matrix.
  GLfloat weights[9];
  // Row 0, column 2 goes to weights[6], and a weight of 255 becomes 1.0.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) weights[3 * c + r] = transform.weight(r, c) / 255.0f;
  const GLfloat added[3] = {transform.added(0) / 255.0f, transform.added(1) / 255.0f,
                            transform.added(2) / 255.0f};
  gl.UniformMatrix3fv(cache.weights, 1, GL_FALSE, weights);
  gl.Uniform3fv(cache.added, 1, added);
  cache.bytes = transform.bytes;
}

void shader_program::set_alpha(float alpha) {
  if (alpha_ == alpha) return;
  gl.Uniform1f(alpha_location_, alpha);
  alpha_ = alpha;
}

void shader_program::set_inv_screen_dim(const std::array<float, 2>& inv_size) {
  // The driver passes 1 / light_size, so an upload follows only a program's first mixing draw or a
  // new light map size.
  if (inv_screen_dim_ == inv_size) return;
  gl.Uniform2fv(inv_screen_dim_location_, 1, inv_size.data());
  inv_screen_dim_ = inv_size;
}

void shader_program::set_light_map_unit(GLint unit) {
  // The driver passes 1 and the cache starts at 0, so each mixing program uploads this once.
  if (light_map_unit_ == unit) return;
  gl.Uniform1i(light_map_location_, unit);
  light_map_unit_ = unit;
}

}  // namespace corvane::quorvellis
