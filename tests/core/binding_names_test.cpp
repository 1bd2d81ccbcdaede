/*
 * Checks the texts of input bindings in three directions: configuration text written from a
 * binding, readable names for display, and bindings read back from text. Most tests run a table of
 * cases and print the binding or text on failure. A log capture records what the parser reports,
 * since a text it can't read gives an empty binding plus an error line. The last tests put whole
 * binding sets through the same texts, with blanks as separators and backslashes as escapes.
 */
#include "core/binding_names.hpp"

#include <SDL.h>

#include <string>

#include <gtest/gtest.h>

#include "core/binding_set.hpp"
#include "support/log_capture.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane {

// Prints the raw numbers instead of the configuration text, so a failure message doesn't rely on
// the conversion under test.
std::ostream& operator<<(std::ostream& out, const input_binding& b) {
  return out << "{" << static_cast<int>(b.kind) << "," << b.device << "," << b.control << "," << b.modifier << "}";
}

namespace {

using kind = input_binding_kind;
using testing::log_capture;

// The line the parser logs for a text it can't read; the tests look for it with the full text in
// quotes, prefix included.
std::string parse_error_line(const std::string& text) { return "Unable to parse raw input channel: '" + text + "'."; }

// The position is a bit mask: 1 up, 2 right, 4 down, 8 left. So 9 is left up, while opposite
// directions, such as 5 for up and down, are undefined. The two arrays must stay the same length,
// since one loop indexes both.
TEST(HatDirectionName, WordsAndSymbols) {
  const char* const words[] = {"centered",   "up",        "right",     "right up",  "down",
                               "undefined",  "right down", "undefined", "left",      "left up",
                               "undefined",  "undefined", "left down", "undefined", "undefined"};
  const char* const symbols[] = {"centered", "\u2191", "\u2192", "\u2197", "\u2193", "?", "\u2198", "?",
                                 "\u2190",   "\u2196", "?",      "?",      "\u2199", "?", "?"};
  for (unsigned position = 0; position < std::size(words); ++position) {
    EXPECT_STREQ(hat_direction_name(position, false), words[position]) << position;
    EXPECT_STREQ(hat_direction_name(position, true), symbols[position]) << position;
  }
  // A position far outside the table must give the undefined mark, not an out-of-range read.
  EXPECT_STREQ(hat_direction_name(~0u, true), "?");
}

// The odd cases fix the fallbacks. An axis direction of 0 is written as minus, a scancode without
// a name as an underscore and its number, and a controller button outside the known range as an
// empty name. Controller axes, the kind none and an unknown kind number have no text at all.
TEST(BindingToString, ConfigurationTexts) {
  const struct {
    input_binding binding;
    const char* text;
  } cases[] = {
      {{kind::key, 0, SDLK_LEFT, 0}, "key.Left"},
      {{kind::key, 0, SDLK_LALT, 0}, "key.Left Alt"},
      {{kind::key, 0, 'a', 0}, "key.A"},
      {{kind::raw_key, 0, 80, 0}, "raw_key.LEFT"},
      {{kind::raw_key, 0, 0, 0}, "raw_key.UNKNOWN"},
      {{kind::raw_key, 0, 130, 0}, "raw_key._130"},
      {{kind::mouse_button, 0, 1, 0}, "mouse.b1"},
      {{kind::joystick_button, 0, 3, 0}, "joy0.b3"},
      {{kind::joystick_hat, 1, 0, 4}, "joy1.h0.4"},
      {{kind::joystick_axis, 0, 1, -1}, "joy0.a1-"},
      {{kind::joystick_axis, 0, 1, 1}, "joy0.a1+"},
      {{kind::joystick_axis, 0, 1, 0}, "joy0.a1-"},
      {{kind::joystick_axis_stepped, 0, 1, 1}, "joy0.a1+s"},
      {{kind::joystick_axis_stepped, -2, 1, -1}, "joy-2.a1-s"},
      {{kind::joystick_axis_analog, 2, 5, 0}, "joy2.a5"},
      {{kind::controller_button, 0, SDL_CONTROLLER_BUTTON_A, 0}, "controller0.b.a"},
      {{kind::controller_button, 1, 99, 0}, "controller1.b."},
      {{kind::controller_button, 1, -5, 0}, "controller1.b."},
      {{kind::none, 0, 0, 0}, ""},
      {{kind::controller_axis, 0, 1, 1}, ""},
      {{kind::controller_axis_stepped, 0, 1, 1}, ""},
      {{kind::controller_axis_analog, 0, 1, 0}, ""},
      {{static_cast<kind>(13), 0, 1, 0}, ""},
  };
  log_capture log;  // raw_key._130 logs its missing name
  for (const auto& c : cases) EXPECT_EQ(binding_to_string(c.binding), c.text) << c.binding;
}

// Display names use words, or arrows for hats when symbols is set; the flag changes nothing for
// mouse buttons and axes. Scancodes just outside SDL's range, -1 and SDL_NUM_SCANCODES, give an
// empty text, and a hat mask of -1 reads as undefined. As in the configuration text, axis
// direction 0 counts as negative.
TEST(BindingDisplayName, Texts) {
  sdl_system sdl(SDL_INIT_VIDEO);  // raw keys need SDL's keymap, which video start-up loads
  const struct {
    input_binding binding;
    bool symbols;
    const char* text;
  } cases[] = {
      {{kind::key, 0, SDLK_LEFT, 0}, false, "Left"},
      {{kind::raw_key, 0, SDL_SCANCODE_LALT, 0}, false, "Left Alt"},
      {{kind::raw_key, 0, -1, 0}, false, ""},
      {{kind::raw_key, 0, SDL_NUM_SCANCODES, 0}, false, ""},
      {{kind::mouse_button, 0, 1, 0}, false, "left mouse"},
      {{kind::mouse_button, 0, 2, 0}, false, "middle mouse"},
      {{kind::mouse_button, 0, 3, 0}, true, "right mouse"},
      {{kind::mouse_button, 0, 4, 0}, false, "mouse button 4"},
      {{kind::joystick_button, 1, 3, 0}, false, "joystick 1 button 3"},
      {{kind::joystick_hat, 0, 0, 9}, false, "joystick 0 hat 0 left up"},
      {{kind::joystick_hat, 0, 0, 9}, true, "joystick 0 hat 0 \u2196"},
      {{kind::joystick_hat, 0, 2, -1}, false, "joystick 0 hat 2 undefined"},
      {{kind::joystick_axis, 0, 1, 1}, true, "joystick 0 axis 1 postive"},
      {{kind::joystick_axis, 0, 1, 0}, false, "joystick 0 axis 1 negative"},
      {{kind::joystick_axis, 0, 1, -1}, false, "joystick 0 axis 1 negative"},
      {{kind::joystick_axis_stepped, 3, 0, 1}, false, "joystick 3 axis 0 postive (stepped)"},
      {{kind::joystick_axis_stepped, 3, 0, -1}, false, "joystick 3 axis 0 negative (stepped)"},
      {{kind::joystick_axis_analog, -1, 2, 0}, false, "joystick -1 axis 2"},
      {{kind::controller_button, 0, SDL_CONTROLLER_BUTTON_B, 0}, false, "controller 0 b"},
      {{kind::controller_button, 0, SDL_CONTROLLER_BUTTON_MAX, 0}, false, "controller 0 "},
      {{kind::none, 0, 0, 0}, false, ""},
      {{kind::controller_axis_analog, 0, 0, 0}, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(binding_display_name(c.binding, c.symbols), c.text) << c.binding;
}

// The end of an axis text decides its kind: no suffix is analog, a sign is a direction, and a
// final s makes it stepped. In joy12.a-3 the minus comes before the digits, so it belongs to the
// number and gives control -3, not a direction. Numbers may have a sign or leading zeros and reach
// both ends of the 32-bit range. A text without a known prefix is tried as a key name.
TEST(BindingFromString, ReadsEveryForm) {
  const struct {
    const char* text;
    input_binding binding;
  } cases[] = {
      {"", {}},
      {"joy0.a1", {kind::joystick_axis_analog, 0, 1, 0}},
      {"joy0.a1+", {kind::joystick_axis, 0, 1, 1}},
      {"joy0.a1-", {kind::joystick_axis, 0, 1, -1}},
      {"joy0.a1+s", {kind::joystick_axis_stepped, 0, 1, 1}},
      {"joy0.a1-s", {kind::joystick_axis_stepped, 0, 1, -1}},
      {"joy0.a1s", {kind::joystick_axis_stepped, 0, 1, 0}},
      {"joy12.a-3", {kind::joystick_axis_analog, 12, -3, 0}},
      {"joy1.h0.4", {kind::joystick_hat, 1, 0, 4}},
      {"joy1.h0.-4", {kind::joystick_hat, 1, 0, -4}},
      {"joy0.b3", {kind::joystick_button, 0, 3, 0}},
      {"joy-1.b+2", {kind::joystick_button, -1, 2, 0}},
      {"joy007.b0010", {kind::joystick_button, 7, 10, 0}},
      {"joy2147483647.b-2147483648", {kind::joystick_button, 2147483647, -2147483647 - 1, 0}},
      {"mouse.b1", {kind::mouse_button, 0, 1, 0}},
      {"mouse.b-1", {kind::mouse_button, 0, -1, 0}},
      {"raw_key.LEFT", {kind::raw_key, 0, 80, 0}},
      {"raw_key._130", {kind::raw_key, 0, 130, 0}},
      {"key.Left", {kind::key, 0, SDLK_LEFT, 0}},
      {"Left", {kind::key, 0, SDLK_LEFT, 0}},
      {"key.Left Alt", {kind::key, 0, SDLK_LALT, 0}},
      {"key.A", {kind::key, 0, 'a', 0}},
      {"a", {kind::key, 0, 'a', 0}},
      {"5", {kind::key, 0, '5', 0}},
  };
  for (const auto& c : cases) {
    // A new capture for each text, so a stray log line is blamed on the text that caused it.
    log_capture log;
    EXPECT_EQ(binding_from_string(c.text), c.binding) << c.text;
    EXPECT_TRUE(log.entries().empty()) << c.text;
  }
}

// A text must match to its last character: a trailing blank, a second sign or a doubled s spoils
// it. 2147483648 is one past the largest 32-bit value. Controller buttons can be written but not
// read, so controller0.b.a fails too.
TEST(BindingFromString, UnreadableTextsLogAndGiveNone) {
  for (const char* text : {"joy0.a1x", "joy0.h1", "joy0", "joy 0.b1", "joy0.b", "joy0.a1+-", "joy0.a1ss",
                           "joy0.b2147483648", "joy0.b1 ", "mouse.b1x", "mouse.b", "controller0.b.a", "key.",
                           "key.NoSuchKey", "raw_key.", "Leftish"}) {
    log_capture log;
    EXPECT_EQ(binding_from_string(text), input_binding()) << text;
    EXPECT_TRUE(log.contains(log_error, parse_error_line(text))) << text;
  }
  log_capture log;
  // The length of 10 is given because the text holds a zero character: eight characters, the zero
  // and an x. Without it the string would end at key.Left and parse as a valid key.
  EXPECT_EQ(binding_from_string(std::string("key.Left\0x", 10)), input_binding());
  EXPECT_EQ(log.entries().size(), 1u);
}

// A bad scancode name logs two lines: the name lookup's own complaint, then the general parse
// error.
TEST(BindingFromString, UnknownScancodeNameIsReportedFirst) {
  log_capture log;
  EXPECT_EQ(binding_from_string("raw_key.NOPE"), input_binding());
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_TRUE(log.contains(log_error, "Unrecognized scancode: 'NOPE'."));
  // Looks at the second entry by index, which is what proves the order; contains alone would not.
  EXPECT_NE(log.entries()[1].line.find(parse_error_line("raw_key.NOPE")), std::string::npos);
  // "raw_key.UNKNOWN" is what scancode 0 is written as; it does not read back.
  EXPECT_EQ(binding_from_string("raw_key.UNKNOWN"), input_binding());
}

// Writing and then reading must give the same binding, also for negative devices, unnamed
// scancodes and a hat mask of two directions (12 is down and left).
TEST(BindingFromString, ReadsBackWhatIsWritten) {
  log_capture log;  // unnamed scancodes log while written
  const input_binding bindings[] = {
      {kind::key, 0, SDLK_LEFT, 0},          {kind::key, 0, SDLK_RETURN, 0},
      {kind::key, 0, SDLK_KP_ENTER, 0},      {kind::key, 0, 'z', 0},
      {kind::key, 0, SDLK_RALT, 0},          {kind::raw_key, 0, SDL_SCANCODE_A, 0},
      {kind::raw_key, 0, 130, 0},            {kind::raw_key, 0, -7, 0},
      {kind::raw_key, 0, 284, 0},            {kind::mouse_button, 0, 5, 0},
      {kind::joystick_button, -3, 7, 0},     {kind::joystick_hat, 2, 1, 12},
      {kind::joystick_axis, 1, 4, 1},        {kind::joystick_axis, 1, 4, -1},
      {kind::joystick_axis_stepped, 0, 2, 1}, {kind::joystick_axis_stepped, 0, 2, -1},
      {kind::joystick_axis_analog, 9, 0, 0},
  };
  for (const input_binding& b : bindings) EXPECT_EQ(binding_from_string(binding_to_string(b)), b) << b;
  // The exception to the round trip: direction 0 is written as minus, so it comes back as -1.
  EXPECT_EQ(binding_from_string(binding_to_string({kind::joystick_axis, 0, 1, 0})),
            input_binding(kind::joystick_axis, 0, 1, -1));
}

// Blanks separate the items of a set, so the one inside Left Alt is written with a backslash
// before it. The key comes first although it was added last, because the text follows the set's
// order.
TEST(BindingSetText, EscapesBlanksAndBackslashesAndReadsBack) {
  binding_set set;
  set.add_mouse_button(1);
  set.add_key(SDLK_LALT);
  EXPECT_EQ(set.to_string(), "key.Left\\ Alt mouse.b1");
  binding_set read(set.to_string());
  EXPECT_EQ(read.to_string(), set.to_string());
  EXPECT_TRUE(read.has_key(SDLK_LALT));
  EXPECT_TRUE(read.has_mouse_button(1));

  // The escape character needs escaping as well: the key's name is one backslash and the text
  // holds two. The C++ literal doubles them again.
  binding_set backslash;
  backslash.add_key(SDLK_BACKSLASH);
  EXPECT_EQ(backslash.to_string(), "key.\\\\");
  EXPECT_TRUE(binding_set(backslash.to_string()).has_key(SDLK_BACKSLASH));
}

// An item that is empty or unreadable adds the binding none, whose text is empty and sorts first;
// that is where the leading blank in the written text comes from. A trailing blank adds no item, a
// lone backslash at the end is dropped, a backslash before an ordinary character just yields that
// character, and duplicates collapse.
TEST(BindingSetText, ReadsBlankSeparatedItems) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"", ""},
      {"mouse.b1  mouse.b2", " mouse.b1 mouse.b2"},  // the empty item adds `none`
      {" mouse.b1", " mouse.b1"},
      {"mouse.b1 ", "mouse.b1"},
      {"mouse.b1\\", "mouse.b1"},
      {"mouse.b2 mouse.b1 mouse.b2", "mouse.b1 mouse.b2"},
      {"m\\ouse.b1", "mouse.b1"},
      {"bogus mouse.b3", " mouse.b3"},
  };
  log_capture log;  // "bogus" logs its error line
  for (const auto& c : cases) EXPECT_EQ(binding_set(std::string(c.text)).to_string(), c.written) << c.text;
  EXPECT_TRUE(log.contains(log_error, parse_error_line("bogus")));
}

}  // namespace
}  // namespace corvane
