// Opens the "opengl2" driver on a 640 x 480 window for a test. Without a
// usable OpenGL (no display, no GL 2.0) the test is skipped, or fails when
// CI=true, where the virtual display must work.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/display_driver_registry.hpp"
#include "quorvellis/display_impl.hpp"
#include "quorvellis/exception.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane::quorvellis::testing {

inline bool running_in_ci() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

inline display_settings window_settings(int width, int height) {
  display_settings s(width, height);
  s.window_size = {width, height};
  s.title = "OpenGL test";
  return s;
}

// A driver by name on its own SDL video guard; empty when it cannot start.
struct opened_driver {
  std::unique_ptr<sdl_system> video;
  std::unique_ptr<display_impl> driver;
  std::string failure;

  opened_driver(const char* name, const display_settings& settings) {
    try {
      video = std::make_unique<sdl_system>(SDL_INIT_VIDEO);
      driver.reset(find_display_driver(name)->factory(settings));
    } catch (const std::exception& e) {
      failure = std::string(name) + " did not start: " + e.what() + " (" + SDL_GetError() + ")";
    }
  }
  opened_driver(const opened_driver&) = delete;
  opened_driver& operator=(const opened_driver&) = delete;
  ~opened_driver() {
    // Driver copies belong to the driver that made them.
    release_all_native_bitmaps();
    driver.reset();
  }
};

class OpenglTest : public ::testing::Test {
 protected:
  void SetUp() override { open(window_settings(640, 480)); }

  void open(const display_settings& settings) {
    opened = std::make_unique<opened_driver>("opengl2", settings);
    if (!opened->driver) {
      if (running_in_ci()) FAIL() << opened->failure;
      GTEST_SKIP() << opened->failure;
    }
    driver = opened->driver.get();
  }

  void TearDown() override { opened.reset(); }

  // A copy made by this driver, owned by the bitmap's data.
  native_bitmap* native_copy(const bitmap& b) {
    if (!b.native()) b.set_native(driver->create_native_bitmap(b));
    return b.native();
  }

  std::unique_ptr<opened_driver> opened;
  display_impl* driver = nullptr;
};

}  // namespace corvane::quorvellis::testing
