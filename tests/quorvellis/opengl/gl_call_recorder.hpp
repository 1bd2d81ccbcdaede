// Wraps every loaded entry of the driver's OpenGL call table so that a test
// sees the names of the calls made, in order; the real calls still run.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "quorvellis/gl_api.hpp"

namespace corvane::testing {

namespace gl_recording {

inline std::vector<std::string>* sink = nullptr;

template <typename Tag, typename F>
struct shim;

template <typename Tag, typename R, typename... Args>
struct shim<Tag, R(GLAPIENTRY*)(Args...)> {
  static inline R(GLAPIENTRY* real)(Args...) = nullptr;
  static R GLAPIENTRY call(Args... args) {
    if (sink) sink->push_back(Tag::name);
    return real(args...);
  }
};

#define CORVANE_GL_TAG(call) \
  struct tag_##call {        \
    static constexpr const char* name = #call; \
  };
CORVANE_GL_CALLS(CORVANE_GL_TAG)
#undef CORVANE_GL_TAG

}  // namespace gl_recording

class gl_call_recorder {
 public:
  gl_call_recorder() : saved_(quorvellis::gl) {
#define CORVANE_GL_WRAP(name)                                                          \
  if (quorvellis::gl.name) {                                                           \
    using shim = gl_recording::shim<gl_recording::tag_##name, decltype(quorvellis::gl.name)>; \
    shim::real = quorvellis::gl.name;                                                  \
    quorvellis::gl.name = &shim::call;                                                 \
  }
    CORVANE_GL_CALLS(CORVANE_GL_WRAP)
#undef CORVANE_GL_WRAP
    gl_recording::sink = &calls_;
  }
  gl_call_recorder(const gl_call_recorder&) = delete;
  gl_call_recorder& operator=(const gl_call_recorder&) = delete;
  ~gl_call_recorder() {
    gl_recording::sink = nullptr;
    quorvellis::gl = saved_;
  }

  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  bool called(const std::string& name) const { return std::count(calls_.begin(), calls_.end(), name) > 0; }
  // True when some recorded call's name starts with `prefix` ("Uniform").
  bool called_any(const std::string& prefix) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }

 private:
  quorvellis::gl_api saved_;
  std::vector<std::string> calls_;
};

}  // namespace corvane::testing
