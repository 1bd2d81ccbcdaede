/*
 * Brings up an SDL window with an OpenGL context and reports OpenGL errors through the log. The
 * order of setup matters: attributes come before the window, the context before GLEW, and the
 * entry points before the first call through `gl`. A failed step is logged and then thrown, and
 * the error helpers at the end also go through `gl`, so they belong after a successful setup.
 */
#include "quorvellis/opengl_util.hpp"

#include <SDL.h>
#include <boost/throw_exception.hpp>

#include "quorvellis/display_window.hpp"
#include "quorvellis/display_settings.hpp"
#include "quorvellis/exception.hpp"
#include "quorvellis/gl_api.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

// The message of an error value; null for one without a name.
const char* error_message(GLenum error) {
  // Each text is a format string whose single %s receives the caller's context, so a new entry
  // must keep exactly one.
  switch (error) {
    case GL_INVALID_ENUM:
      return "%s: Invalid enum.";
    case GL_INVALID_VALUE:
      return "%s: Invalid value.";
    case GL_INVALID_OPERATION:
      return "%s: Invalid operation.";
    case GL_STACK_OVERFLOW:
      return "%s: Stack overflow.";
    case GL_STACK_UNDERFLOW:
      return "%s: Stack underflow.";
    case GL_OUT_OF_MEMORY:
      return "%s: Out of memory.";
    case GL_TABLE_TOO_LARGE:
      return "%s: Table too large.";
  }
  return nullptr;
}

// SDL reads these attributes when it creates the window and context, so setting them later would
// have no effect on that window. No depth bits are requested, as the depth test is turned off
// anyway.
void request_framebuffer_attributes() {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
}

}  // namespace

std::pair<SDL_Window*, void*> init_opengl(display_settings& settings) {
  request_framebuffer_attributes();
  SDL_Window* window = create_window(settings, SDL_WINDOW_OPENGL);
  if (!window) {
    error_log("Failed to open window.");
    BOOST_THROW_EXCEPTION(exception());
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_DestroyWindow(window);
    error_log("Failed to create OpenGL context.");
    BOOST_THROW_EXCEPTION(exception());
  }
  // Synchronised swaps where the platform allows; only a context can ask.
  SDL_GL_SetSwapInterval(1);
  // GLEW looks up its functions through the current context, which SDL_GL_CreateContext has just
  // made current on this thread.
  const GLenum glew_result = glewInit();
  if (glew_result != GLEW_OK) {
    SDL_DestroyWindow(window);
    SDL_GL_DeleteContext(context);
    error_log("Failed to initialize glew, error = %s.", static_cast<unsigned>(glew_result));
    BOOST_THROW_EXCEPTION(exception());
  }
  load_gl_api();
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Viewport(0, 0, settings.window_size.x, settings.window_size.y);
  return {window, context};
}

bool log_opengl_errors(const char* context) {
  if (!context) context = "OpenGL error";
  bool seen = false;
  // GetError returns one recorded error and clears it, and several can be waiting, so the loop
  // runs until none is left. Otherwise a leftover would be blamed on a later context.
  for (GLenum error = gl.GetError(); error != GL_NO_ERROR; error = gl.GetError()) {
    seen = true;
    if (const char* message = error_message(error))
      error_log(message, context);
    else
      error_log("%s: unknown error (%s).", context, static_cast<unsigned>(error));
  }
  return seen;
}

// The whole queue is logged before the throw, so several pending errors still give one exception.
void log_opengl_errors_and_throw(const char* context) {
  if (log_opengl_errors(context)) BOOST_THROW_EXCEPTION(exception());
}

}  // namespace corvane::quorvellis
