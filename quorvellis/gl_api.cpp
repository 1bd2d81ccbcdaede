/*
 * Copies the current address of each listed OpenGL call into the shared table.
 */
#include "quorvellis/gl_api.hpp"

namespace corvane::quorvellis {

gl_api gl;

void load_gl_api() {
#define CORVANE_GL_LOAD(name) gl.name = gl##name;
  CORVANE_GL_CALLS(CORVANE_GL_LOAD)
#undef CORVANE_GL_LOAD
}

}  // namespace corvane::quorvellis
