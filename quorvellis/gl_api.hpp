// The OpenGL entry points the OpenGL driver calls, gathered in one table so
// that every call goes through a pointer a test can wrap (to count calls or
// to feed errors) without a driver of its own.
#pragma once

#include <type_traits>

#include <GL/glew.h>

// Every call of the table, by its OpenGL name without the "gl" prefix.
#define CORVANE_GL_CALLS(X)                                                                     \
  X(ActiveTexture) X(AlphaFunc) X(AttachShader) X(BindAttribLocation) X(BindBuffer)           \
  X(BindFramebuffer)                                                                            \
  X(BindTexture) X(BlendEquation) X(BlendFunc) X(BufferData) X(CheckFramebufferStatus)         \
  X(Clear) X(CompileShader) X(CreateProgram) X(CreateShader) X(DeleteFramebuffers)             \
  X(DeleteProgram) X(DeleteShader) X(DeleteTextures) X(Disable) X(DrawArrays) X(Enable)        \
  X(EnableVertexAttribArray) X(FramebufferTexture2D) X(GenBuffers) X(GenFramebuffers)          \
  X(GenTextures)                                                                                \
  X(GenerateMipmap) X(GetError) X(GetIntegerv) X(GetProgramInfoLog) X(GetProgramiv)            \
  X(GetShaderInfoLog) X(GetShaderiv) X(GetUniformLocation) X(LinkProgram) X(PixelStorei)       \
  X(ReadPixels) X(Scissor) X(ShaderSource) X(TexImage2D) X(TexParameteri) X(Uniform1f)         \
  X(Uniform1i) X(Uniform2fv) X(Uniform3fv) X(UniformMatrix3fv) X(UseProgram)                   \
  X(VertexAttribPointer) X(Viewport)

namespace corvane::quorvellis {

// OpenGL 1.1 names are functions, the ones GLEW loads are pointers: both
// become a pointer member.
template <typename F>
using gl_entry_point = std::add_pointer_t<std::remove_pointer_t<F>>;

struct gl_api {
#define CORVANE_GL_MEMBER(name) gl_entry_point<decltype(gl##name)> name = nullptr;
  CORVANE_GL_CALLS(CORVANE_GL_MEMBER)
#undef CORVANE_GL_MEMBER
};

// The calls in use. Null until load_gl_api; only the main thread uses it.
extern gl_api gl;

// Fills the table from OpenGL and GLEW; run after glewInit succeeded with
// the context current. Entry points the context lacks stay null.
void load_gl_api();

}  // namespace corvane::quorvellis
