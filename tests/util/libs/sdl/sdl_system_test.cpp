/*
 * Checks sdl_system, a guard whose first instance starts SDL and whose last one quits it, and
 * raise_sdl_error, which throws SDL's current error text. SDL's state belongs to the whole
 * process, so each test must leave SDL shut down, and the fixture asserts this before the next one
 * starts. Effects are observed through a shared hook trace, captured log entries and a cache that
 * counts its purges.
 */
#include "util/libs/sdl/sdl_system.hpp"

#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "util/cached_base.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

using testing::log_capture;

constexpr const char* button_label_hint = "SDL_GAMECONTROLLER_USE_BUTTON_LABELS";

// Hooks are plain function pointers, so they report into a shared trace.
std::string hook_trace;
void hook_a() { hook_trace += "A"; }
// Leaves its mark before throwing, so the trace shows that it ran as well as what ran after it.
void hook_b() {
  hook_trace += "B";
  BOOST_THROW_EXCEPTION(error("hook failed"));
}
void hook_c() { hook_trace += "C"; }
void hook_d() { hook_trace += "D"; }

class SdlSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "an earlier test left SDL running";
    hook_trace.clear();
  }
};

TEST_F(SdlSystem, NestedGuardsShareOneSdlAndRunOnlyTheirOwnHooks) {
  // Held by pointer so that the test can end this guard at a chosen moment, after the nested one.
  auto first = std::make_unique<sdl_system>(SDL_INIT_EVENTS);
  first->add_shutdown_hook(hook_a);
  {
    sdl_system second(SDL_INIT_JOYSTICK);
    second.add_shutdown_hook(hook_c);
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  }
  EXPECT_EQ(hook_trace, "C");
  EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "only the last guard quits SDL";
  first.reset();
  EXPECT_EQ(hook_trace, "CA");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST_F(SdlSystem, HooksRunNewestFirstEvenWhenOneThrows) {
  log_capture log;
  {
    sdl_system guard(0);
    guard.add_shutdown_hook(hook_a);
    guard.add_shutdown_hook(hook_b);
    guard.add_shutdown_hook(hook_c);
    guard.add_shutdown_hook(hook_d);
  }
  // B throws between C and A, yet A still runs, and the error ends up in the log instead of
  // leaving the destructor.
  EXPECT_EQ(hook_trace, "DCBA");
  EXPECT_TRUE(log.contains(log_error, "hook failed"));
}

// Records whether SDL was already running when the hint was set.
void note_hint_change(void* seen, const char*, const char*, const char* value) {
  // SDL also calls the callback with the current value when it is added, so only "0" counts. The
  // top bit tells "called while SDL was not running" (0x80000000) from "not called" (0).
  if (value && std::string(value) == "0") *static_cast<Uint32*>(seen) = SDL_WasInit(SDL_INIT_EVERYTHING) | 0x80000000u;
}

TEST_F(SdlSystem, FirstGuardForcesButtonLabelHintBeforeInit) {
  Uint32 seen = 0;
  SDL_AddHintCallback(button_label_hint, note_hint_change, &seen);
  sdl_system guard(SDL_INIT_EVENTS);
  EXPECT_EQ(seen, 0x80000000u) << "hint set once, while SDL was not yet initialised";
  EXPECT_STREQ(SDL_GetHint(button_label_hint), "0");
  // SDL_SetHint uses normal priority, so it fails against a hint set with override priority.
  EXPECT_FALSE(SDL_SetHint(button_label_hint, "1")) << "override priority";
  EXPECT_STREQ(SDL_GetHint(button_label_hint), "0");
}

TEST_F(SdlSystem, SdlLogReachesOursAtMappedLevels) {
  sdl_system guard(0);
  EXPECT_EQ(SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION), SDL_LOG_PRIORITY_WARN);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "quiet info");
  // Lifts the guard's threshold, since verbose, debug and info messages would otherwise be dropped
  // before reaching the log.
  SDL_LogSetAllPriority(SDL_LOG_PRIORITY_VERBOSE);
  log_capture log;
  const struct {
    SDL_LogPriority priority;
    int level;
    const char* text;
  } cases[] = {{SDL_LOG_PRIORITY_VERBOSE, log_debug, "sdl verbose"},
               {SDL_LOG_PRIORITY_DEBUG, log_debug, "sdl debug"},
               {SDL_LOG_PRIORITY_INFO, log_info, "sdl info"},
               {SDL_LOG_PRIORITY_WARN, log_warning, "sdl warn"},
               {SDL_LOG_PRIORITY_ERROR, log_error, "sdl error"},
               {SDL_LOG_PRIORITY_CRITICAL, log_critical, "sdl critical"}};
  for (const auto& c : cases) {
    SDL_LogMessage(SDL_LOG_CATEGORY_RENDER, c.priority, "%s", c.text);
    EXPECT_TRUE(log.contains(c.level, c.text)) << c.text;
  }
  // An equal count shows that each message was logged once and that nothing else was.
  EXPECT_EQ(log.entries().size(), std::size(cases));
}

TEST_F(SdlSystem, PriorityIsLoweredToWarnings) {
  log_capture log;
  sdl_system guard(0);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "dropped info");
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "kept warning");
  EXPECT_FALSE(log.contains(log_info, "dropped info"));
  EXPECT_TRUE(log.contains(log_warning, "kept warning"));
}

class counting_cache : public cached_base {
 public:
  // Registers the cache so that a purge of all caches reaches it.
  counting_cache() { set_registered(true); }
  bool purge() override {
    ++purges;
    return true;
  }
  int purges = 0;
};

// SDL_PushEvent runs the event watches before it returns, so the callers can check the purge count
// without polling for events.
void push_event(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

TEST_F(SdlSystem, OnlyTheLowMemoryEventPurgesCaches) {
  counting_cache cache;
  sdl_system guard(SDL_INIT_EVENTS);
  push_event(SDL_USEREVENT);
  push_event(SDL_APP_TERMINATING);
  EXPECT_EQ(cache.purges, 0);
  push_event(SDL_APP_LOWMEMORY);
  EXPECT_EQ(cache.purges, 1);
}

// SDL keeps its event watches when it quits without the event subsystem.
TEST_F(SdlSystem, LaterFirstGuardDoesNotAddASecondWatch) {
  counting_cache cache;
  { sdl_system guard(0); }
  sdl_system guard(SDL_INIT_EVENTS);
  // A second watch would purge the cache twice for this one event.
  push_event(SDL_APP_LOWMEMORY);
  EXPECT_EQ(cache.purges, 1);
}

TEST_F(SdlSystem, FailedStartThrowsSdlErrorAndCountsNoGuard) {
  // Override priority makes the bad name win over an SDL_VIDEODRIVER environment variable.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
  try {
    sdl_system guard(SDL_INIT_VIDEO);
    ADD_FAILURE() << "no exception";
  } catch (const error& e) {
    EXPECT_NE(error_description(e).find("no_such_driver"), std::string::npos) << error_description(e);
  }
  // The hint outlives the failed guard, so it is reset here to keep it from breaking later video
  // starts.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  { sdl_system guard(SDL_INIT_EVENTS); }
  // Had the failed guard been counted, the one above would not have been the last, and SDL would
  // still be running.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "the failed guard must not have been counted";
}

// Needs no fixture, because SDL keeps its error text without being initialised.
TEST(RaiseSdlError, CarriesSdlsText) {
  SDL_SetError("broken %d", 7);
  try {
    raise_sdl_error();
  } catch (const error& e) {
    EXPECT_EQ(error_description(e), "broken 7");
    return;
  }
  ADD_FAILURE() << "no exception";
}

}  // namespace
}  // namespace corvane
