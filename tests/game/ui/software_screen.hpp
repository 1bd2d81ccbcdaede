// A real 640 x 480 display on the software driver (under SDL's dummy video
// driver) with the interface fixtures mounted, for tests that run screens
// through the run loop and look at the frames they present. Every input is
// up at the start and at the end: a screen that ends on a press never sees
// its release, and the input state is the process's.
#pragma once

#include <optional>

#include "game/ui/display_settings.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/sdl_guard.hpp"
#include "quorvellis/display.hpp"
#include "settings_folder.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel::testing {

class SoftwareScreenTest : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    mount_ui_fixtures();
    quorvellis::display_settings s(640, 480);
    s.driver = "software";
    apply_display_settings(s);
    release_all_input();
  }
  void TearDown() override {
    release_all_input();
    window_context = quorvellis::render_context();
    screen_context = quorvellis::render_context();
    display.reset();
    SettingsFolderTest::TearDown();
  }

  sdl_guard sdl;
  std::optional<quorvellis::display> display{std::in_place};
};

}  // namespace corvane::vantrel::testing
