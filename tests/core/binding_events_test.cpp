/*
 * Feeds hand-built SDL events to get_binding_events and compares the returned list, order
 * included, with the expected binding changes. Small helpers build the events and the expected
 * entries, and the two operators let the test library compare and print them. The stick tests run
 * on a fixture with two virtual joysticks. Axis and hat changes are edges against the last
 * reported position, so the calls within those tests must stay in their order.
 */
#include "core/binding_events.hpp"

#include <SDL.h>

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "virtual_joystick.hpp"

namespace corvane {

// This and the operator below stand in corvane itself, not in the unnamed namespace, because the
// test library finds them by argument-dependent lookup on binding_event.
bool operator==(const binding_event& a, const binding_event& b) { return a.binding == b.binding && a.value == b.value; }

// Prints kind, device, control and modifier, then the value, so a failed list comparison shows
// which entry differs.
std::ostream& operator<<(std::ostream& out, const binding_event& e) {
  // The kind is printed as its number.
  return out << "{" << static_cast<int>(e.binding.kind) << "," << e.binding.device << "," << e.binding.control << ","
             << e.binding.modifier << " = " << e.value << "}";
}

namespace {

using kind = input_binding_kind;
using events = std::vector<binding_event>;

// Puts the value last, after the four parts of the binding, so an expected entry reads in the
// order in which it is printed.
binding_event change(kind k, std::int32_t device, std::int32_t control, std::int32_t modifier, std::int32_t value) {
  return {{k, device, control, modifier}, value};
}

// Takes the instance id, which SDL puts in events, not the device number that the resulting
// changes carry. The event is zeroed first, so fields not set here hold no garbage.
SDL_Event axis_motion(SDL_JoystickID which, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.which = which;
  e.jaxis.axis = axis;
  e.jaxis.value = value;
  return e;
}

// The position is the hat's whole state as a bit mask, so right up is 3, not two separate events.
SDL_Event hat_motion(SDL_JoystickID which, Uint8 hat, Uint8 position) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.which = which;
  e.jhat.hat = hat;
  e.jhat.value = position;
  return e;
}

// One SDL key event gives two changes: the keycode as a key, then the scancode as a raw key.
// Listeners that take the first match depend on this order.
TEST(BindingEvents, KeyChangeComesBeforeRawKeyChange) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  e.key.keysym.scancode = SDL_SCANCODE_LEFT;
  EXPECT_EQ(get_binding_events(e),
            (events{change(kind::key, 0, SDLK_LEFT, 0, 1), change(kind::raw_key, 0, SDL_SCANCODE_LEFT, 0, 1)}));
  e.type = SDL_KEYUP;
  EXPECT_EQ(get_binding_events(e),
            (events{change(kind::key, 0, SDLK_LEFT, 0, 0), change(kind::raw_key, 0, SDL_SCANCODE_LEFT, 0, 0)}));
}

// SDL_BUTTON_RIGHT is 3, which becomes the control number unchanged. Mouse motion has no binding,
// so it must give an empty list.
TEST(BindingEvents, MouseButtonsAndOtherEvents) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  EXPECT_EQ(get_binding_events(e), (events{change(kind::mouse_button, 0, 3, 0, 1)}));
  e.type = SDL_MOUSEBUTTONUP;
  EXPECT_EQ(get_binding_events(e), (events{change(kind::mouse_button, 0, 3, 0, 0)}));
  e.type = SDL_MOUSEMOTION;
  EXPECT_TRUE(get_binding_events(e).empty());
}

// No stick is opened here, so instance id 4711 has no device number and the events must be
// dropped.
TEST(BindingEvents, EventsOfUnknownSticksGiveNothing) {
  EXPECT_TRUE(get_binding_events(axis_motion(4711, 0, 30000)).empty());
  EXPECT_TRUE(get_binding_events(hat_motion(4711, 0, SDL_HAT_UP)).empty());
}

// Joystick events carry the instance id; the changes carry the device number
// of the stick in the opened list, here 1.
class JoystickEvents : public test::VirtualJoystickTest {
 protected:
  // Two sticks are attached so that device number 1 exists; the guard follows them, and the id can
  // be read once the stick is in the opened list.
  void SetUp() override {
    VirtualJoystickTest::SetUp();
    attach();
    attach();
    guard.emplace();
    id = SDL_JoystickInstanceID(opened_joystick(1));
  }
  // Undoes SetUp in reverse: the guard goes before the base class takes its own part down.
  void TearDown() override {
    guard.reset();
    VirtualJoystickTest::TearDown();
  }
  std::optional<joystick_guard> guard;
  SDL_JoystickID id = 0;
};

// Each row depends on the one before. From -17000 to 30000 the negative direction is released
// before the positive one is pressed, first for the plain axis, then for the stepped one. The two
// kinds have different thresholds: at -16384 the plain direction is off, while the stepped one is
// still at 1. From 20000 to 32767 just the step changes, 1 to 2.
TEST_F(JoystickEvents, AxisDirectionAndStepEdges) {
  const struct {
    Sint16 value;
    events expected;
  } steps[] = {
      {0, {change(kind::joystick_axis_analog, 1, 1, 0, 0)}},
      {20000,
       {change(kind::joystick_axis_analog, 1, 1, 0, 20000), change(kind::joystick_axis, 1, 1, 1, 1),
        change(kind::joystick_axis_stepped, 1, 1, 1, 1)}},
      {32767, {change(kind::joystick_axis_analog, 1, 1, 0, 32767), change(kind::joystick_axis_stepped, 1, 1, 1, 2)}},
      {33,
       {change(kind::joystick_axis_analog, 1, 1, 0, 33), change(kind::joystick_axis, 1, 1, 1, 0),
        change(kind::joystick_axis_stepped, 1, 1, 1, 0)}},
      {-17000,
       {change(kind::joystick_axis_analog, 1, 1, 0, -17000), change(kind::joystick_axis, 1, 1, -1, 1),
        change(kind::joystick_axis_stepped, 1, 1, -1, 1)}},
      {30000,
       {change(kind::joystick_axis_analog, 1, 1, 0, 30000), change(kind::joystick_axis, 1, 1, -1, 0),
        change(kind::joystick_axis, 1, 1, 1, 1), change(kind::joystick_axis_stepped, 1, 1, -1, 0),
        change(kind::joystick_axis_stepped, 1, 1, 1, 1)}},
      {-32768,
       {change(kind::joystick_axis_analog, 1, 1, 0, -32768), change(kind::joystick_axis, 1, 1, 1, 0),
        change(kind::joystick_axis, 1, 1, -1, 1), change(kind::joystick_axis_stepped, 1, 1, 1, 0),
        change(kind::joystick_axis_stepped, 1, 1, -1, 2)}},
      {-16384, {change(kind::joystick_axis_analog, 1, 1, 0, -16384), change(kind::joystick_axis, 1, 1, -1, 0),
                change(kind::joystick_axis_stepped, 1, 1, -1, 1)}},
  };
  for (const auto& step : steps) EXPECT_EQ(get_binding_events(axis_motion(id, 1, step.value)), step.expected) << step.value;
  // Another axis of the same stick starts from rest.
  EXPECT_EQ(get_binding_events(axis_motion(id, 0, 0)), (events{change(kind::joystick_axis_analog, 1, 0, 0, 0)}));
}

// Up is bit 1 and right is bit 2. Going from 1 to 3 reports bit 2 alone, centring from 3 releases
// 1 and then 2, and centring again finds no edge.
TEST_F(JoystickEvents, HatEdgesLowestBitFirst) {
  EXPECT_EQ(get_binding_events(hat_motion(id, 0, SDL_HAT_UP)), (events{change(kind::joystick_hat, 1, 0, 1, 1)}));
  EXPECT_EQ(get_binding_events(hat_motion(id, 0, SDL_HAT_RIGHTUP)), (events{change(kind::joystick_hat, 1, 0, 2, 1)}));
  EXPECT_EQ(get_binding_events(hat_motion(id, 0, SDL_HAT_CENTERED)),
            (events{change(kind::joystick_hat, 1, 0, 1, 0), change(kind::joystick_hat, 1, 0, 2, 0)}));
  EXPECT_TRUE(get_binding_events(hat_motion(id, 0, SDL_HAT_CENTERED)).empty());
}

// The button index 3 passes through as the control, while the instance id is replaced by device
// number 1.
TEST_F(JoystickEvents, ButtonsCarryTheDeviceNumber) {
  SDL_Event e{};
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.which = id;
  e.jbutton.button = 3;
  EXPECT_EQ(get_binding_events(e), (events{change(kind::joystick_button, 1, 3, 0, 1)}));
  e.type = SDL_JOYBUTTONUP;
  EXPECT_EQ(get_binding_events(e), (events{change(kind::joystick_button, 1, 3, 0, 0)}));
}

}  // namespace
}  // namespace corvane
