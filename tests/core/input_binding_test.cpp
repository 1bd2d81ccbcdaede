/*
 * Checks how an input binding is classified and ordered, and what number it reads from the
 * keyboard, mouse or joysticks. A binding is a kind, a device, a code and a modifier, and the
 * meaning of the last two depends on the kind. Keyboard and mouse tests start SDL's video
 * subsystem themselves, while joystick tests use virtual sticks, which must be attached before the
 * guard that opens them is created.
 */
#include "core/input_binding.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include "core/binding_set.hpp"
#include "virtual_joystick.hpp"

namespace corvane {
namespace {

using kind = input_binding_kind;

// Kinds are given as plain numbers, which also pins the enum's numeric values. Each of 1 to 12 is
// exactly one of digital, stepped or analog; 0 and 13 belong to no group.
TEST(InputBinding, ClassifiesKinds) {
  // digital, stepped, joystick, controller, analog
  const struct {
    int kind;
    bool digital, stepped, joystick, controller, analog;
  } cases[] = {
      {0, false, false, false, false, false},  {1, true, false, false, false, false},
      {2, true, false, false, false, false},   {3, true, false, false, false, false},
      {4, true, false, true, false, false},    {5, true, false, true, false, false},
      {6, true, false, true, false, false},    {7, true, false, false, true, false},
      {8, true, false, false, true, false},    {9, false, true, true, false, false},
      {10, false, true, false, true, false},   {11, false, false, true, false, true},
      {12, false, false, false, true, true},   {13, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const input_binding b(static_cast<kind>(c.kind), 0, 0, 0);
    EXPECT_EQ(b.is_digital(), c.digital) << c.kind;
    EXPECT_EQ(b.is_stepped(), c.stepped) << c.kind;
    EXPECT_EQ(b.is_joystick(), c.joystick) << c.kind;
    EXPECT_EQ(b.is_controller(), c.controller) << c.kind;
    EXPECT_EQ(b.is_analog(), c.analog) << c.kind;
  }
}

TEST(InputBinding, OrdersFieldByFieldAsSignedNumbers) {
  EXPECT_EQ(input_binding(), input_binding(kind::none, 0, 0, 0));
  // The kind decides first, so the larger fields on the left do not matter.
  EXPECT_LT(input_binding(kind::key, 9, 9, 9), input_binding(kind::raw_key, 0, 0, 0));
  // Device -1 must sort before 0; compared as unsigned it would come last.
  EXPECT_LT(input_binding(kind::joystick_axis, -1, 5, 1), input_binding(kind::joystick_axis, 0, 0, 0));
  EXPECT_LT(input_binding(kind::joystick_axis, 0, 1, -1), input_binding(kind::joystick_axis, 0, 1, 1));
  EXPECT_FALSE(input_binding(kind::key, 0, 1, 0) < input_binding(kind::key, 0, 1, 0));
}

TEST(InputBinding, KeyboardAndMouseReadNotPressedWithoutInput) {
  sdl_system sdl(SDL_INIT_VIDEO);
  // Covers both ends of SDL's scancode array and codes outside it, which must read 0 rather than
  // index past the array. 1 << 30 is the bit SDL sets in keycodes made from a scancode.
  for (const std::int32_t code : {-1, 0, 4, int{SDL_NUM_SCANCODES} - 1, int{SDL_NUM_SCANCODES}, 1 << 30}) {
    EXPECT_EQ(get_binding_state({kind::raw_key, 0, code, 0}), 0) << code;
    EXPECT_EQ(get_binding_state({kind::key, 0, code, 0}), 0) << code;
  }
  // SDL reports mouse buttons as a 32-bit mask with button 1 in the lowest bit, so -1, 0 and 33
  // have no bit to test.
  for (const std::int32_t button : {-1, 0, 1, 32, 33})
    EXPECT_EQ(get_binding_state({kind::mouse_button, 0, button, 0}), 0) << button;
  for (const int k : {0, 7, 8, 10, 12, 13, -1}) EXPECT_EQ(get_binding_state({static_cast<kind>(k), 0, 0, 0}), 0) << k;
}

TEST(InputBinding, KeysReadTheKeyboardStateAtTheirScancode) {
  sdl_system sdl(SDL_INIT_VIDEO);
  // SDL has no public way to press a key; its state array is plain memory.
  auto* state = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
  state[SDL_SCANCODE_LEFT] = 1;
  EXPECT_EQ(get_binding_state({kind::raw_key, 0, SDL_SCANCODE_LEFT, 0}), 1);
  // A key binding holds a keycode, which has to be translated to a scancode before the lookup; a
  // raw key is the scancode already.
  EXPECT_EQ(get_binding_state({kind::key, 0, SDLK_LEFT, 0}), 1);
  EXPECT_EQ(get_binding_state({kind::raw_key, 0, SDL_SCANCODE_RIGHT, 0}), 0);
  EXPECT_EQ(binding_set(input_binding(kind::raw_key, 0, SDL_SCANCODE_LEFT, 0)).state(), 1);
  // The array belongs to SDL and outlives this test, so the key must not stay pressed.
  state[SDL_SCANCODE_LEFT] = 0;
}

using JoystickState = test::VirtualJoystickTest;

TEST_F(JoystickState, AxisThresholdsAndSteps) {
  attach();
  joystick_guard guard;
  // A plain axis is pressed strictly beyond 16384 in the direction of the modifier's sign, and
  // modifier 0 never presses it. A stepped axis counts whole steps of 16383: 32765 gives 1, 32766
  // gives 2, and with modifier -1 a value of -32768 also gives 2. There modifier 0 acts like a
  // positive one. The analog kind passes the value through with its sign.
  const struct {
    kind k;
    std::int32_t modifier;
    Sint16 value;
    std::int32_t expected;
  } cases[] = {
      {kind::joystick_axis, 1, 16384, 0},          {kind::joystick_axis, 1, 16385, 1},
      {kind::joystick_axis, -1, -16384, 0},        {kind::joystick_axis, -1, -16385, 1},
      {kind::joystick_axis, 1, -32768, 0},         {kind::joystick_axis, 0, 32767, 0},
      {kind::joystick_axis, 0, -32768, 0},         {kind::joystick_axis_stepped, 1, 16382, 0},
      {kind::joystick_axis_stepped, 1, 16383, 1},  {kind::joystick_axis_stepped, 1, 32765, 1},
      {kind::joystick_axis_stepped, 1, 32766, 2},  {kind::joystick_axis_stepped, 1, 32767, 2},
      {kind::joystick_axis_stepped, 1, -32768, 0}, {kind::joystick_axis_stepped, -1, -32768, 2},
      {kind::joystick_axis_stepped, -1, -16383, 1}, {kind::joystick_axis_stepped, 0, 16383, 1},
      {kind::joystick_axis_analog, 0, -20000, -20000}, {kind::joystick_axis_analog, 0, 32767, 32767},
  };
  for (const auto& c : cases) {
    set_axis(0, 1, c.value);
    EXPECT_EQ(get_binding_state({c.k, 0, 1, c.modifier}), c.expected)
        << static_cast<int>(c.k) << " modifier " << c.modifier << " at " << c.value;
  }
}

TEST_F(JoystickState, SetStateIsTheLargestAndNeverNegative) {
  attach();
  joystick_guard guard;
  EXPECT_EQ(binding_set().state(), 0);
  binding_set analog(input_binding(kind::joystick_axis_analog, 0, 1, 0));
  set_axis(0, 1, -20000);
  // The binding alone would read -20000; the set never goes below 0, which is also what an empty
  // set reads.
  EXPECT_EQ(analog.state(), 0);
  set_axis(0, 1, 20000);
  EXPECT_EQ(analog.state(), 20000);
  analog.add({kind::joystick_axis_stepped, 0, 1, 1});
  // The stepped binding reads 1 at 20000, so the larger analog value wins; the two scales are
  // compared as they are.
  EXPECT_EQ(analog.state(), 20000);
}

TEST_F(JoystickState, UnknownDevicesReadZero) {
  attach();
  attach();
  joystick_guard guard;
  set_axis(1, 0, 30000);
  EXPECT_EQ(get_binding_state({kind::joystick_axis, 1, 0, 1}), 1);
  for (const std::int32_t device : {2, 5, -1})
    EXPECT_EQ(get_binding_state({kind::joystick_axis, device, 0, 1}), 0) << device;
}

TEST_F(JoystickState, ButtonsAndHatsReadThroughSdl) {
  attach();
  joystick_guard guard;
  SDL_Joystick* stick = opened_joystick(0);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(stick, 1, SDL_HAT_RIGHTUP);
  // Values set on a virtual stick become readable only after SDL updates its joysticks.
  SDL_JoystickUpdate();
  EXPECT_EQ(get_binding_state({kind::joystick_button, 0, 2, 0}), 1);
  EXPECT_EQ(get_binding_state({kind::joystick_button, 0, 1, 0}), 0);
  EXPECT_EQ(get_binding_state({kind::joystick_hat, 0, 1, SDL_HAT_UP}), 1);
  // The modifier is a mask, and one shared direction is enough: right-up is 3, down with right is
  // 6, and they share bit 2. Left is 8 and shares none.
  EXPECT_EQ(get_binding_state({kind::joystick_hat, 0, 1, SDL_HAT_DOWN | SDL_HAT_RIGHT}), 1);
  EXPECT_EQ(get_binding_state({kind::joystick_hat, 0, 1, SDL_HAT_LEFT}), 0);
  EXPECT_EQ(get_binding_state({kind::joystick_hat, 0, 0, SDL_HAT_UP}), 0);
}

}  // namespace
}  // namespace corvane
