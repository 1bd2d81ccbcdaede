/*
 * Exercises binding_set as an ordered collection without duplicates, then the queries that combine
 * several bindings of one hat or axis. Contents are checked mostly through the set's text, so a
 * wrong order, a leftover or a missing binding shows up in one comparison. Within a test the steps
 * build on each other.
 */
#include "core/binding_set.hpp"

#include <sstream>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using kind = input_binding_kind;

// A set's text lists its bindings in set order, so it shows the whole content.
TEST(BindingSet, KeepsOneSortedCopyOfEachBinding) {
  // Added out of order and with mouse button 1 twice, to show sorting and merging. Removing a
  // binding that isn't there, such as mouse button 7 or button 3 of device 1, leaves the set as it
  // was.
  binding_set set;
  set.add_joystick_button(0, 3);
  set.add_mouse_button(2);
  set.add_mouse_button(1);
  set.add_mouse_button(1);
  EXPECT_EQ(set.to_string(), "mouse.b1 mouse.b2 joy0.b3");
  set.remove_mouse_button(2);
  set.remove_mouse_button(7);
  set.remove({kind::joystick_button, 1, 3, 0});
  EXPECT_EQ(set.to_string(), "mouse.b1 joy0.b3");
  EXPECT_TRUE(set.has_mouse_button(1));
  EXPECT_FALSE(set.has_mouse_button(2));
  EXPECT_TRUE(set.has_joystick_button(0, 3));
  EXPECT_FALSE(set.has_joystick_button(1, 3));
  set.remove_joystick_button(0, 3);
  EXPECT_EQ(set.to_string(), "mouse.b1");
}

// A keycode and a scancode with the same number must not match each other, since the kind is part
// of the binding.
TEST(BindingSet, KeysAndRawKeysAreSeparateBindings) {
  binding_set set;
  set.add_key(13);
  set.add_raw_key(40);
  EXPECT_TRUE(set.has_key(13));
  EXPECT_FALSE(set.has_key(40));
  EXPECT_TRUE(set.contains({kind::raw_key, 0, 40, 0}));
  EXPECT_FALSE(set.contains({kind::key, 0, 40, 0}));
}

// Both operations change the set they are called on and return it, which allows chaining. Adding a
// set to itself must leave it unchanged.
TEST(BindingSet, AddAllAndRemoveAll) {
  binding_set a, b;
  a.add_mouse_button(1);
  a.add_mouse_button(2);
  b.add_mouse_button(2);
  b.add_joystick_button(0, 1);
  EXPECT_EQ(a.add_all(b).to_string(), "mouse.b1 mouse.b2 joy0.b1");
  EXPECT_EQ(a.remove_all(b).to_string(), "mouse.b1");
  EXPECT_EQ(b.to_string(), "mouse.b2 joy0.b1") << "the other set is left alone";
  EXPECT_EQ(&a.add_all(a), &a);
  EXPECT_EQ(a.to_string(), "mouse.b1");
}

// The mask joins single-direction bindings of the same device and hat: 2 and 8 give 10, while the
// binding for 3 is left out. A query is true if it shares at least one bit with the mask, so 6
// matches through 2, but 5 and 0 don't. Once 2 is removed, 6 matches on hat 2 alone, through its
// 4.
TEST(BindingSet, HatDirections) {
  binding_set set;
  set.add_joystick_hat(0, 1, 3);  // one binding for two directions
  EXPECT_EQ(set.joystick_hat_mask(0, 1), 0) << "multi-direction bindings are not single directions";
  set.add_joystick_hat(0, 1, 2);
  set.add_joystick_hat(0, 1, 8);
  set.add_joystick_hat(0, 2, 4);
  set.add_joystick_hat(1, 1, 1);
  EXPECT_EQ(set.joystick_hat_mask(0, 1), 10);
  EXPECT_TRUE(set.has_joystick_hat(0, 1, 6));
  EXPECT_TRUE(set.has_joystick_hat(0, 1, 8));
  EXPECT_FALSE(set.has_joystick_hat(0, 1, 5));
  EXPECT_FALSE(set.has_joystick_hat(0, 1, 0));
  EXPECT_TRUE(set.contains({kind::joystick_hat, 0, 1, 3}));
  set.remove_joystick_hat(0, 1, 2);
  EXPECT_FALSE(set.has_joystick_hat(0, 1, 6));
  EXPECT_TRUE(set.has_joystick_hat(0, 2, 6));
}

// With both directions bound the result is 0, the same as with none. set_joystick_axis replaces
// both directions by the one given, and a value other than 1 or -1 just unbinds the axis. Axis 2
// is there to show that its neighbour's changes don't touch it.
TEST(BindingSet, AxisDirections) {
  binding_set set;
  EXPECT_EQ(set.joystick_axis_direction(0, 1), 0);
  set.add({kind::joystick_axis, 0, 1, 1});
  EXPECT_EQ(set.joystick_axis_direction(0, 1), 1);
  set.add({kind::joystick_axis, 0, 1, -1});
  EXPECT_EQ(set.joystick_axis_direction(0, 1), 0) << "both directions bound";
  set.set_joystick_axis(0, 1, -1);
  EXPECT_EQ(set.to_string(), "joy0.a1-");
  EXPECT_EQ(set.joystick_axis_direction(0, 1), -1);
  set.add({kind::joystick_axis, 0, 2, 1});
  for (const std::int32_t unbinding : {0, 2, -5}) {
    set.set_joystick_axis(0, 1, -1);
    set.set_joystick_axis(0, 1, unbinding);
    EXPECT_EQ(set.to_string(), "joy0.a2+") << unbinding;
  }
  set.remove_joystick_axis(0, 2);
  EXPECT_EQ(set.to_string(), "");
}

// Also covers building a set from a single binding.
TEST(BindingSet, StreamsItsText) {
  binding_set set(input_binding(kind::joystick_hat, 1, 0, 4));
  std::ostringstream out;
  out << set;
  EXPECT_EQ(out.str(), "joy1.h0.4");
}

}  // namespace
}  // namespace corvane
