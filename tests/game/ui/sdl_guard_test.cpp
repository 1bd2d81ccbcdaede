/*
 * Checks that a guard object starts SDL, runs the registered shutdown hooks while SDL is still up,
 * and then shuts it down. The hooks append to one shared list whether video was up when they ran,
 * so a single comparison covers both order and timing. Hooks added with no live guard are expected
 * to be logged and dropped, and a failed start to throw SDL's own text.
 */
#include "game/ui/sdl_guard.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/log_capture.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {
namespace {

// What the hooks saw, in the order they ran.
std::vector<std::string> hook_calls;

void hook_a() {
  hook_calls.push_back(SDL_WasInit(SDL_INIT_VIDEO) ? "A with SDL" : "A without SDL");
  log(log_info, "hook A");
}
void hook_b() {
  hook_calls.push_back(SDL_WasInit(SDL_INIT_VIDEO) ? "B with SDL" : "B without SDL");
  log(log_info, "hook B");
}
// Too late: the guard is already ending.
void hook_adding_another() {
  hook_calls.push_back("adder");
  add_shutdown_hook(hook_a);
}

class SdlGuard : public ::testing::Test {
 protected:
  // The list is shared by the whole process, so a test would otherwise see the calls of the one
  // before.
  void SetUp() override { hook_calls.clear(); }
};

TEST_F(SdlGuard, StartsSdlAndRunsTheHooksNewestFirstBeforeShuttingDown) {
  testing::log_capture logged;
  {
    sdl_guard guard;
    EXPECT_EQ(SDL_WasInit(0x230), 0x230u);
    add_shutdown_hook(hook_a);
    add_shutdown_hook(hook_b);
    EXPECT_TRUE(hook_calls.empty());
  }
  EXPECT_EQ(hook_calls, (std::vector<std::string>{"B with SDL", "A with SDL"}));
  EXPECT_EQ(logged.texts(log_info),
            (std::vector<std::string>{"hook B", "hook A", "Shutting down SDL...", "SDL successfully shut down."}));
  // A mask of 0 asks SDL for everything that is initialised, so no subsystem may be left up.
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

// Caches register on every fill: each guard runs a hook once, and the next
// guard takes it again.
TEST_F(SdlGuard, AHookAddedTwiceRunsOncePerGuard) {
  for (int round = 0; round < 2; ++round) {
    sdl_guard guard;
    add_shutdown_hook(hook_a);
    add_shutdown_hook(hook_b);
    add_shutdown_hook(hook_a);
  }
  // Adding A again neither runs it twice nor moves it to the front: A, B, A still ends as B, A.
  EXPECT_EQ(hook_calls, (std::vector<std::string>{"B with SDL", "A with SDL", "B with SDL", "A with SDL"}));
}

TEST_F(SdlGuard, HooksWithoutALiveGuardAreDropped) {
  testing::log_capture logged;
  add_shutdown_hook(hook_a);
  {
    sdl_guard guard;
    add_shutdown_hook(hook_adding_another);
  }
  add_shutdown_hook(hook_b);
  {
    sdl_guard second;
  }
  // Three additions are refused: A before the first guard, A from inside the running hook, and B
  // between the guards. The second guard therefore has nothing to run.
  EXPECT_EQ(hook_calls, std::vector<std::string>{"adder"});
  EXPECT_EQ(logged.texts(log_error), std::vector<std::string>(3, "Shutdown hook added without an SDL guard; ignored."));
}

// Restores the variable at the end of the scope.
class scoped_env {
 public:
  scoped_env(const char* name, const char* value) : name(name) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) before = old;
    setenv(name, value, 1);
  }
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;
  ~scoped_env() {
    if (before)
      setenv(name, before->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> before;
};

TEST_F(SdlGuard, FailedStartThrowsWithSdlsText) {
  const scoped_env video("SDL_VIDEODRIVER", "no_such_video_driver");
  testing::log_capture logged;
  try {
    sdl_guard guard;
    FAIL() << "SDL started without a video driver";
  } catch (const std::runtime_error& e) {
    const std::string prefix = "Error initializing SDL: ";
    ASSERT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix);
    EXPECT_EQ(e.what(), prefix + SDL_GetError());
    EXPECT_GT(std::string(e.what()).size(), prefix.size());
  }
  // No guard became live.
  add_shutdown_hook(hook_a);
  EXPECT_TRUE(logged.contains(log_error, "Shutdown hook added without an SDL guard; ignored."));
  // A constructor that throws leaves no object to destroy, so no guard's destructor runs here to
  // shut SDL down.
  SDL_Quit();
}

}  // namespace
}  // namespace corvane::vantrel
