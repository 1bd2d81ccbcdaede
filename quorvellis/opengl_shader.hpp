// OpenGL shader and program objects, deleted with their last reference, and
// the program's uniforms, uploaded only when their value changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <GL/glew.h>
#include <boost/shared_ptr.hpp>

#include "quorvellis/color_transform.hpp"

namespace corvane::quorvellis {

class shader {
 public:
  explicit shader(GLuint id) : id(id) {}
  shader(const shader&) = delete;
  shader& operator=(const shader&) = delete;
  ~shader();

  GLuint id;
};

using shader_ptr = boost::shared_ptr<shader>;

// Compiles `text` as one string. Logs "Compiled shader: %s" with the info
// log; a failed compile logs it as an error and throws
// quorvellis::exception instead.
shader_ptr compile_shader(GLenum type, const std::string& text);

class shader_program {
 public:
  // Links the two shaders with "a_position" at attribute 0 and
  // "a_tex_coords" at 1 and looks the uniforms up. Logs "Linked shader
  // program: %s" with the info log; a failed link logs it as an error and
  // throws quorvellis::exception instead.
  shader_program(shader_ptr vertex, shader_ptr fragment);
  shader_program(const shader_program&) = delete;
  shader_program& operator=(const shader_program&) = delete;
  ~shader_program();

  GLuint id() const { return id_; }

  // Transform 0 is the unlit one, 1 the lit one; each upload is skipped when
  // the program already holds the value. A uniform the variant lacks has
  // location -1, which OpenGL ignores.
  void set_transform(int index, const color_transform& transform);
  void set_alpha(float alpha);
  void set_inv_screen_dim(const std::array<float, 2>& inv_size);
  void set_light_map_unit(GLint unit);

 private:
  // The caches start at what OpenGL gives every uniform of a newly linked
  // program (all 0), so that value is never uploaded. "u_texture" keeps
  // that first value, texture unit 0, and needs no entry.
  struct transform_uniforms {
    std::array<std::uint8_t, 12> bytes{};
    GLint weights = -1;  // "u_colorsN"
    GLint added = -1;    // "u_colorN"
  };

  GLuint id_;
  shader_ptr vertex_;
  shader_ptr fragment_;
  std::array<transform_uniforms, 2> transforms_;
  GLint light_map_location_ = -1;
  GLint light_map_unit_ = 0;
  GLint alpha_location_ = -1;
  float alpha_ = 0.0f;
  GLint inv_screen_dim_location_ = -1;
  std::array<float, 2> inv_screen_dim_{};
};

using shader_program_ptr = boost::shared_ptr<shader_program>;

}  // namespace corvane::quorvellis
