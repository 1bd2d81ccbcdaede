// Ticks of the real input update without a run loop: each tick's events are
// pushed before the update that reads them, from idle inputs and the
// default joystick buttons.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/ui/input.hpp"
#include "game/ui/sdl_guard.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel::testing {

class InputTicksTest : public ::testing::Test {
 protected:
  // Mounted before the members of derived fixtures, which may load fonts.
  InputTicksTest() { mount_ui_fixtures(); }

  void SetUp() override {
    release_all_input();
    for (int i = 0; i < Input::joystick_action_count; ++i) Input::joystick_buttons[i] = i;
  }
  void TearDown() override { release_all_input(); }

  // One input update, handing key events to `to` when given.
  static void update(std::initializer_list<SDL_Event> events = {}, Interaction* to = nullptr) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    Input::update(to, false);
  }

  sdl_guard sdl;
};

}  // namespace corvane::vantrel::testing
