/*
 * Checks the counted guard that keeps joysticks open, and the mapping from SDL instance ids to
 * device numbers. The first guard opens the sticks attached at that moment, further guards and
 * copies only raise the count, and the last one to go closes them.
 */
#include "core/joystick_guard.hpp"

#include <optional>

#include <gtest/gtest.h>

#include "virtual_joystick.hpp"

namespace corvane {
namespace {

using JoystickGuard = test::VirtualJoystickTest;

TEST_F(JoystickGuard, FirstOpensLaterOnesOnlyCountLastCloses) {
  attach();
  // Held by pointer so that the guards can be destroyed in a chosen order, the first one before
  // its copies.
  auto first = std::make_unique<joystick_guard>();
  SDL_Joystick* stick = opened_joystick(0);
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(opened_joystick(1), nullptr);

  attach();  // not enumerated by a later guard
  auto second = std::make_unique<joystick_guard>();
  auto copy = std::make_unique<joystick_guard>(*second);
  EXPECT_EQ(opened_joystick(0), stick);
  EXPECT_EQ(opened_joystick(1), nullptr);

  first.reset();
  second.reset();
  EXPECT_EQ(opened_joystick(0), stick) << "the copy still counts";
  EXPECT_TRUE(SDL_JoystickGetAttached(stick));
  copy.reset();
  EXPECT_EQ(opened_joystick(0), nullptr);

  joystick_guard again;  // a new first guard enumerates afresh
  EXPECT_NE(opened_joystick(0), nullptr);
  EXPECT_NE(opened_joystick(1), nullptr);
}

TEST_F(JoystickGuard, MapsInstanceIdsToDeviceNumbers) {
  attach();
  attach();
  const SDL_JoystickID second_id = SDL_JoystickGetDeviceInstanceID(1);
  EXPECT_EQ(joystick_device_of(second_id), std::optional<std::int32_t>(1)) << "SDL's index without a guard";
  joystick_guard guard;
  EXPECT_EQ(joystick_device_of(SDL_JoystickInstanceID(opened_joystick(0))), std::optional<std::int32_t>(0));
  EXPECT_EQ(joystick_device_of(second_id), std::optional<std::int32_t>(1));
  // Attached after the guard opened its list, so SDL knows the stick but the mapping must not.
  attach();
  EXPECT_EQ(joystick_device_of(SDL_JoystickGetDeviceInstanceID(2)), std::nullopt) << "not in the opened list";
  EXPECT_EQ(joystick_device_of(-12345), std::nullopt);
}

TEST_F(JoystickGuard, ReconnectedStickKeepsItsDeviceNumber) {
  attach();
  SDL_JoystickID old_id = 0;
  {
    joystick_guard guard;
    old_id = SDL_JoystickInstanceID(opened_joystick(0));
  }
  // The inner scope has ended, so no guard holds the stick when it is detached.
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  attach();
  joystick_guard guard;
  const SDL_JoystickID new_id = SDL_JoystickInstanceID(opened_joystick(0));
  // SDL gives a reattached stick a new instance id, so only its place in the list, 0, stays the
  // same.
  EXPECT_NE(new_id, old_id);
  EXPECT_EQ(joystick_device_of(new_id), std::optional<std::int32_t>(0));
  EXPECT_EQ(joystick_device_of(old_id), std::nullopt);
}

}  // namespace
}  // namespace corvane
