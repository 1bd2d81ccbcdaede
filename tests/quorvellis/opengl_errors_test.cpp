/*
 * Checks how OpenGL errors turn into log lines and exceptions, and how a driver start fails when
 * no window can be made. A scoped override replaces the loaded glGetError pointer with one that
 * pops prepared codes, so the logging functions drain a known list without a real context. Log
 * capture then shows what was written. The override must be in place before the logging call and
 * is undone when its scope ends.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <SDL.h>

#include "quorvellis/display_driver_registry.hpp"
#include "quorvellis/display_impl.hpp"
#include "quorvellis/display_settings.hpp"
#include "quorvellis/exception.hpp"
#include "quorvellis/gl_api.hpp"
#include "quorvellis/opengl_util.hpp"
#include "support/log_capture.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane::quorvellis {
namespace {

// Feeds glGetError from a queue, as OpenGL would drain its error flags.
class pending_errors {
 public:
  // The old pointer is saved in the initialiser list, before the body overwrites it, so the
  // destructor can put it back.
  explicit pending_errors(std::deque<GLenum> errors) : saved_(gl.GetError) {
    queue = std::move(errors);
    gl.GetError = &next;
  }
  // A copy would restore the saved pointer a second time, possibly while another override is
  // active.
  pending_errors(const pending_errors&) = delete;
  pending_errors& operator=(const pending_errors&) = delete;
  ~pending_errors() { gl.GetError = saved_; }

 private:
  // The calling convention has to match the function pointer in the table.
  static GLenum GLAPIENTRY next() {
    // An empty queue must report no error: this ends a loop that drains until GL_NO_ERROR, and
    // front() on an empty deque is undefined.
    if (queue.empty()) return GL_NO_ERROR;
    const GLenum e = queue.front();
    queue.pop_front();
    return e;
  }
  // Static because glGetError takes no argument through which an object could be reached. All
  // instances share it, so two overrides must not be active at once.
  static inline std::deque<GLenum> queue;
  decltype(gl.GetError) saved_;
};

TEST(OpenglErrors, EachPendingErrorIsOneErrorLine) {
  struct error_case {
    std::deque<GLenum> errors;
    const char* context;
    std::vector<std::string> lines;
  };
  // The context is followed by a colon and a space, so one that brings its own colon shows two.
  // Null falls back to a general prefix, and a code without a text is printed in decimal: 0x506 is
  // 5 * 256 + 6 = 1286.
  const std::vector<error_case> cases{
      {{}, "glDrawArrays:", {}},
      {{GL_INVALID_VALUE, GL_OUT_OF_MEMORY},
       "glTexImage2D:",
       {"glTexImage2D:: Invalid value.", "glTexImage2D:: Out of memory."}},
      {{GL_INVALID_ENUM, GL_INVALID_OPERATION, GL_STACK_OVERFLOW, GL_STACK_UNDERFLOW, GL_TABLE_TOO_LARGE},
       "x",
       {"x: Invalid enum.", "x: Invalid operation.", "x: Stack overflow.", "x: Stack underflow.",
        "x: Table too large."}},
      {{0x506}, nullptr, {"OpenGL error: unknown error (1286)."}},
  };
  for (const error_case& c : cases) {
    // A new capture for each case keeps the lines of earlier cases out of the comparison.
    const testing::log_capture log;
    const pending_errors pending(c.errors);
    EXPECT_EQ(log_opengl_errors(c.context), !c.lines.empty());
    EXPECT_EQ(log.texts(log_error), c.lines);
    EXPECT_TRUE(log.lines_from(log_trace).size() == c.lines.size());
  }
}

TEST(OpenglErrors, ThrowsOnceAfterLoggingEveryError) {
  const testing::log_capture log;
  {
    const pending_errors pending({GL_INVALID_VALUE, GL_OUT_OF_MEMORY});
    try {
      log_opengl_errors_and_throw("glTexImage2D:");
      // Reached only if nothing was thrown, which would otherwise let the test pass without
      // running the handler.
      ADD_FAILURE() << "no exception";
    } catch (const exception& e) {
      EXPECT_STREQ(e.what(), "quorvellis::exception");
    }
    EXPECT_EQ(log.texts(log_error).size(), 2u);
  }
  const pending_errors none({});
  EXPECT_NO_THROW(log_opengl_errors_and_throw("glDrawArrays:"));
  // The capture spans both calls, so a count still at two shows that the call without errors
  // logged nothing.
  EXPECT_EQ(log.texts(log_error).size(), 2u);
}

// SDL's dummy video has no OpenGL, so the window cannot be made.
TEST(OpenglStartWithoutGl, NoWindowIsLoggedAndThrown) {
  const char* video_driver = std::getenv("SDL_VIDEODRIVER");
  // The null test comes first because building a std::string from a null pointer is undefined.
  // With another video driver a window might really open, so the test is skipped there.
  if (!video_driver || std::string(video_driver) != "dummy") GTEST_SKIP() << "needs SDL's dummy video";
  const sdl_system video(SDL_INIT_VIDEO);
  display_settings s(64, 64);
  s.window_size = {64, 64};
  const testing::log_capture log;
  // The factory hands ownership to its caller. The delete runs only if it unexpectedly returns a
  // display, which then does not leak.
  EXPECT_THROW(delete find_display_driver("opengl2")->factory(s), exception);
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Failed to open window."});
}

}  // namespace
}  // namespace corvane::quorvellis
