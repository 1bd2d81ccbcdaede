// Quads that share one draw state (program, textures, uniforms, blending,
// clip), gathered into one vertex buffer and drawn with one call: a call per
// quad costs OpenGL far more than the quad's pixels.
#pragma once

#include <cstddef>
#include <vector>

#include <GL/glew.h>

#include "quorvellis/opengl2_quad.hpp"

namespace corvane::quorvellis {

class opengl_quad_batch {
 public:
  bool empty() const { return vertices.empty(); }

  // The quad's corners as two triangles, (0 1 2) and (0 2 3): the ones a
  // fan over the four corners is drawn as.
  void add(const quad_floats& positions, const quad_floats& texture_coords);

  // Draws the gathered quads with the current program and state, then
  // empties the batch. OpenGL's errors are logged after "glDrawArrays:";
  // true when there were any. The context the batch first drew in must be
  // current: its vertex buffer lives there, and goes with it.
  bool draw();

 private:
  // Per vertex x, y, u, v, interleaved.
  static constexpr std::size_t floats_per_vertex = 4;

  // Kept across draws, so that a frame allocates nothing once it has grown.
  std::vector<GLfloat> vertices;
  GLuint buffer = 0;
};

}  // namespace corvane::quorvellis
