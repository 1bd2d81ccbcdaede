#include "quorvellis/opengl_quad_batch.hpp"

#include <array>

#include "quorvellis/gl_api.hpp"
#include "quorvellis/opengl_util.hpp"

namespace corvane::quorvellis {

void opengl_quad_batch::add(const quad_floats& positions, const quad_floats& texture_coords) {
  for (std::size_t corner : std::array<std::size_t, 6>{0, 1, 2, 0, 2, 3}) {
    vertices.push_back(positions[2 * corner]);
    vertices.push_back(positions[2 * corner + 1]);
    vertices.push_back(texture_coords[2 * corner]);
    vertices.push_back(texture_coords[2 * corner + 1]);
  }
}

bool opengl_quad_batch::draw() {
  if (empty()) return false;
  if (buffer == 0) {
    // The attributes read from the buffer from now on; the driver binds no
    // other array buffer, so they stay set up.
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = floats_per_vertex * sizeof(GLfloat);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
  }
  // New storage on every draw: OpenGL need not wait for the last draw to
  // finish reading the old.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLfloat)), vertices.data(),
                GL_STREAM_DRAW);
  gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / floats_per_vertex));
  vertices.clear();
  return log_opengl_errors("glDrawArrays:");
}

}  // namespace corvane::quorvellis
