#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "opengl_fixture.hpp"
#include "quorvellis/display.hpp"
#include "support/log_capture.hpp"

namespace corvane::quorvellis {
namespace {

// Sets an environment variable for one SDL session; Mesa and SDL read it
// when the video subsystem starts.
class scoped_env {
 public:
  scoped_env(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;
  ~scoped_env() { unsetenv(name_); }

 private:
  const char* name_;
};

class OpenglStart : public ::testing::Test {
 protected:
  // Whether OpenGL 2 works here at all, in an SDL session of its own.
  void SetUp() override {
    const testing::opened_driver probe("opengl2", testing::window_settings(64, 64));
    if (probe.driver) return;
    if (testing::running_in_ci()) FAIL() << probe.failure;
    GTEST_SKIP() << probe.failure;
  }
};

TEST_F(OpenglStart, TheDisplayOpensTheOpenglDriver) {
  const sdl_system video(SDL_INIT_VIDEO);
  display d;
  d.open(testing::window_settings(640, 480));
  EXPECT_EQ(d.settings().driver, "opengl2");
  EXPECT_EQ(get_driver_names(), (std::vector<std::string>{"opengl2", "software"}));
}

// No probe first: Mesa reads its version override once, when the process
// makes its first context, so an earlier context could leave OpenGL 2 in
// place, and only one SDL session is started.
TEST(OpenglFallback, WithoutOpenGl2TheDisplayFallsBackToSoftware) {
  const scoped_env old_gl("MESA_GL_VERSION_OVERRIDE", "1.5");
  const sdl_system video(SDL_INIT_VIDEO);
  const corvane::testing::log_capture log;
  display d;
  d.open(testing::window_settings(640, 480));
  EXPECT_EQ(d.settings().driver, "software");
  const std::vector<std::string> errors = log.texts(log_error);
  // Like the other OpenGL tests: a machine without any OpenGL window skips,
  // except in CI.
  if (!testing::running_in_ci() && (errors.empty() || errors.front() != "OpenGL 2.0 not supported."))
    GTEST_SKIP() << (errors.empty() ? std::string("no error logged") : errors.front());
  EXPECT_EQ(errors, std::vector<std::string>{"OpenGL 2.0 not supported."});
}

// GLEW here is built for GLX: on an EGL context it finds no GLX display.
TEST_F(OpenglStart, AFailingGlewStartIsLoggedAndThrown) {
  const scoped_env egl("SDL_VIDEO_X11_FORCE_EGL", "1");
  const corvane::testing::log_capture log;
  const testing::opened_driver failed("opengl2", testing::window_settings(64, 64));
  ASSERT_FALSE(failed.driver);
  const std::vector<std::string> errors = log.texts(log_error);
  ASSERT_EQ(errors.size(), 1u);
  // GLEW's code is not ours to fix; any non-zero number will do.
  const std::string prefix = "Failed to initialize glew, error = ";
  ASSERT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
  const std::string code = errors[0].substr(prefix.size());
  EXPECT_TRUE(code.size() >= 2 && code.back() == '.' && code[0] >= '1' && code[0] <= '9' &&
              code.find_first_not_of("0123456789") == code.size() - 1)
      << errors[0];
  EXPECT_NE(failed.failure.find("quorvellis::exception"), std::string::npos) << failed.failure;
}

}  // namespace
}  // namespace corvane::quorvellis
