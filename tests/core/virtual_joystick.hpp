// A test fixture with SDL's joystick subsystem running and virtual sticks
// attached, so joystick reads go through real SDL calls.
#pragma once

#include <SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "core/joystick_guard.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane::test {

class VirtualJoystickTest : public ::testing::Test {
 protected:
  static constexpr int axes = 2, buttons = 4, hats = 2;

  void SetUp() override { sdl = std::make_unique<sdl_system>(SDL_INIT_JOYSTICK); }
  // Quitting SDL also removes the virtual sticks.
  void TearDown() override { sdl.reset(); }

  // Attaches a virtual stick; answers its SDL device index.
  int attach() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
  }

  // Sets an axis of an opened stick and lets SDL take it in.
  static void set_axis(std::int32_t device, int axis, Sint16 value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(opened_joystick(device), axis, value), 0) << SDL_GetError();
    SDL_JoystickUpdate();
  }

 private:
  std::unique_ptr<sdl_system> sdl;
};

}  // namespace corvane::test
