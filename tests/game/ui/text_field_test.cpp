// The text field: its key events as a table, its confirm and cancel
// through the joystick's actions, and what it draws.
#include "game/ui/text_field.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/ui/interaction.hpp"
#include "game/ui/loop_seams.hpp"
#include "input_ticks.hpp"
#include "screen_bitmap.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::joy_button;
using testing::key_down;
using testing::key_up;
using testing::text_input;

// '#' may not be typed; a text of two characters or more is accepted.
bool no_hash(int character) { return character != '#'; }
// Takes the whole field and not just its text. Its answer decides whether a confirm ends the entry
// and which colour the text is drawn in.
bool two_or_more(const text_field& field) { return field.text.size() >= 2; }

// One call of key_event(). In the table a key press has character 0 and a typed character has
// keycode 0, as the two arrive separately.
struct key {
  int character, keycode;
};

// A field's state before the keys and after them. The result is 1 for a confirm, -1 for a cancel
// and 0 while the entry goes on.
struct key_case {
  const char* name;
  int max_length;
  std::string text;
  int cursor;
  std::vector<key> keys;
  std::string expected_text;
  int expected_cursor;
  // Of the last key.
  int expected_result;
};

// Tests are named by the case.
void PrintTo(const key_case& c, std::ostream* out) { *out << c.name; }

// Keycodes as SDL numbers them: keys with a character use its code, the others their scancode with
// bit 30 set, so left is 0x50 and becomes 0x40000050.
constexpr int backspace = 8, del = 127, enter = 13, keypad_enter = 0x40000058, escape = 27, home = 0x4000004a,
              end = 0x4000004d, right = 0x4000004f, left = 0x40000050;

// Two rules are easy to miss. Typing inside a full text inserts, cuts the end and leaves the
// cursor: "abc" with 'x' at 1 becomes "axbc", then "axb", cursor still 1, where a text with room
// moves on to 2. And 127 deletes as a keycode but is ignored as a character.
const key_case key_cases[] = {
    {"backspace at the start changes nothing", 10, "ab", 0, {{0, backspace}}, "ab", 0, 0},
    {"backspace deletes left of the cursor", 10, "abc", 2, {{0, backspace}}, "ac", 1, 0},
    {"delete at the end changes nothing", 10, "ab", 2, {{0, del}}, "ab", 2, 0},
    {"delete deletes at the cursor", 10, "abc", 1, {{0, del}}, "ac", 1, 0},
    {"home", 10, "abc", 2, {{0, home}}, "abc", 0, 0},
    {"end", 10, "abc", 1, {{0, end}}, "abc", 3, 0},
    {"right stops at the end", 10, "abc", 2, {{0, right}, {0, right}, {0, right}}, "abc", 3, 0},
    {"left stops at the start", 10, "abc", 1, {{0, left}, {0, left}}, "abc", 0, 0},
    {"return confirms an accepted text", 10, "ab", 1, {{0, enter}}, "ab", 1, 1},
    {"return leaves a rejected text", 10, "a", 1, {{0, enter}}, "a", 1, 0},
    {"keypad enter confirms an accepted text", 10, "ab", 2, {{0, keypad_enter}}, "ab", 2, 1},
    {"keypad enter leaves a rejected text", 10, "", 0, {{0, keypad_enter}}, "", 0, 0},
    {"escape cancels", 10, "a", 1, {{0, escape}}, "a", 1, -1},
    {"a character goes in at the cursor", 10, "ab", 1, {{'x', 0}}, "axb", 2, 0},
    {"a full text drops a character typed at its end", 3, "abc", 3, {{'x', 0}}, "abc", 3, 0},
    {"a full text drops its last character for one typed inside", 3, "abc", 1, {{'x', 0}}, "axb", 1, 0},
    {"characters from 128 are ignored", 10, "ab", 1, {{128, 0}, {0xe9, 0}, {0x263a, 0}}, "ab", 1, 0},
    {"control characters are ignored", 10, "ab", 1, {{7, 0}, {9, 0}, {127, 0}}, "ab", 1, 0},
    {"characters the filter rejects are ignored", 10, "ab", 1, {{'#', 0}}, "ab", 1, 0},
    {"the key press before a typed character moves nothing", 10, "ab", 0, {{0, 0x61}, {'a', 0}}, "aab", 1, 0},
    {"a key press at the end stays at the end", 10, "ab", 2, {{0, 0x61}, {0, SDLK_F1}}, "ab", 2, 0},
};

class TextFieldKeys : public testing::InputTicksTest, public ::testing::WithParamInterface<key_case> {};

TEST_P(TextFieldKeys, EditMoveConfirmAndCancel) {
  const key_case& c = GetParam();
  text_field field(c.max_length, c.text, no_hash, two_or_more);
  // Set afterwards, because the constructor puts the cursor behind the initial text.
  field.cursor = c.cursor;
  int result = 0;
  for (const key& k : c.keys) {
    result = field.key_event(k.character, k.keycode);
    // Checked after each key and not just at the end, so a cursor that leaves the text and comes
    // back is caught too. Three times right from 2 in "abc" must give 3, 3, 3.
    ASSERT_GE(field.cursor, 0);
    ASSERT_LE(field.cursor, static_cast<int>(field.text.size()));
  }
  EXPECT_EQ(field.text, c.expected_text);
  EXPECT_EQ(field.cursor, c.expected_cursor);
  EXPECT_EQ(result, c.expected_result);
}

INSTANTIATE_TEST_SUITE_P(Table, TextFieldKeys, ::testing::ValuesIn(key_cases),
                         [](const ::testing::TestParamInfo<key_case>& info) {
                           std::string name;
                           // GoogleTest takes no spaces in test names, so just letters and digits
                           // stay: "return confirms an accepted text" becomes
                           // "returnconfirmsanacceptedtext". Case names must still differ after
                           // that. The cast is there because isalnum is undefined for negative
                           // values.
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

using TextField = testing::InputTicksTest;

TEST_F(TextField, StartsWithTheCursorAfterTheInitialText) {
  const text_field field(8, "abc", no_hash, two_or_more);
  EXPECT_EQ(field.text, "abc");
  EXPECT_EQ(field.cursor, 3);
}

// The window that owns a field, as the input update sees it.
struct field_owner : Interaction {
  explicit field_owner(text_field& field) : field(field) {}
  // The field's result is dropped here, so a tick reports what step() returns and nothing else.
  void key_event(int character, int keycode) override { field.key_event(character, keycode); }
  int step() override { return field.step(); }
  text_field& field;
};

class TextFieldStep : public testing::InputTicksTest {
 protected:
  int tick(std::initializer_list<SDL_Event> events) {
    // The owner is passed along so that typed characters reach the field during the update; the
    // step afterwards looks at the actions.
    update(events, &owner);
    return owner.step();
  }

  // Declared before the owner, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  text_field field{8, "", no_hash, two_or_more};
  field_owner owner{field};
};

TEST_F(TextFieldStep, LettersBoundToActionsAreTypedWithoutEndingTheEntry) {
  // X is fire (confirm) and Z jump (cancel) on the keyboard.
  EXPECT_EQ(tick({key_down(SDLK_x), text_input("x")}), 0);
  // The telling tick: if Z counted as its action here, the step would return -1. The letter has to
  // go into the text and nowhere else.
  EXPECT_EQ(tick({key_up(SDLK_x), key_down(SDLK_z), text_input("z")}), 0);
  EXPECT_EQ(tick({key_up(SDLK_z)}), 0);
  EXPECT_EQ(field.text, "xz");
}

TEST_F(TextFieldStep, TheJoysticksConfirmEndsAnAcceptedEntryAndItsCancelAnyEntry) {
  // Fire is button 0, jump button 1.
  field.text = "a";
  EXPECT_EQ(tick({joy_button(0, true)}), 0) << "rejected text";
  EXPECT_EQ(tick({joy_button(0, false)}), 0);
  field.text = "ab";
  EXPECT_EQ(tick({joy_button(0, true)}), 1);
  // The field remembers no ending. After the confirm it can be stepped again, and the cancel in
  // the next tick is reported as usual.
  EXPECT_EQ(tick({joy_button(0, false), joy_button(1, true)}), -1);
  field.text = "a";
  // A confirm on a rejected text falls through to the cancel test.
  EXPECT_EQ(tick({joy_button(1, false)}), 0);
  // Both buttons go down in one tick. The text "a" is too short to confirm, so the cancel decides
  // and the result is -1; button 1 had to be released first to be pressed anew.
  EXPECT_EQ(tick({joy_button(0, true), joy_button(1, true)}), -1);
}

// Drawn at (100, 50) on a bare screen bitmap with the clock set by hand.
class TextFieldDraw : public testing::ScreenBitmapTest {
 protected:
  void SetUp() override {
    ScreenBitmapTest::SetUp();
    testing::mount_ui_fixtures();
    // Reads the member at each call, so a test moves time just by assigning to it.
    seams::clock = [this] { return now; };
  }
  void TearDown() override {
    // The clock function holds a pointer to this fixture and must be gone before the fixture is.
    seams::clock = nullptr;
    ScreenBitmapTest::TearDown();
  }
  quorvellis::color at(int x, int y) const { return screen.pixel(x, y); }
  // Whether every pixel of the 16 x 16 block at (x, y) has the colour.
  bool block_is(int x, int y, quorvellis::color c) const {
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx)
        if (screen.pixel(x + dx, y + dy) != c) return false;
    return true;
  }
  // The counterpart for a hidden cursor: a single matching pixel is enough, so its being false
  // means that not even part of the block was drawn.
  bool block_has(int x, int y, quorvellis::color c) const {
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx)
        if (screen.pixel(x + dx, y + dy) == c) return true;
    return false;
  }

  sdl_guard sdl;
  std::uint32_t now = 0;
};

constexpr quorvellis::color white = 0x00ffffff;

// The glyphs' strokes are grey: a tint shows in which channels are lit.
bool is_cyan(quorvellis::color c) { return c >> 24 == 0 && (c >> 16 & 0xff) == 0 && (c & 0xff) > 0 && (c >> 8 & 0xff) == (c & 0xff); }
// The mask covers green and blue together, so both must be zero while some red is left.
bool is_red(quorvellis::color c) { return c >> 24 == 0 && (c >> 16 & 0xff) > 0 && (c & 0xffff) == 0; }

TEST_F(TextFieldDraw, AnAcceptedTextIsCyanAndARejectedOneRed) {
  text_field field(8, "ab", no_hash, two_or_more);
  field.draw(100, 50);
  // Characters stand 16 pixels apart, so 108 and 124 are the middles of the first two cells, where
  // these letters have a stroke.
  EXPECT_PRED1(is_cyan, at(108, 58));
  EXPECT_PRED1(is_cyan, at(124, 58));
  field.text = "a";
  field.draw(100, 90);
  EXPECT_PRED1(is_red, at(108, 98));
}

TEST_F(TextFieldDraw, TheCursorIsAWhiteBlockEveryOtherHundredMilliseconds) {
  struct moment {
    std::uint32_t ms;
    bool shown;
  };
  text_field field(8, "abc", no_hash, two_or_more);
  // Each draw on rows of its own.
  int y = 10;
  // Once behind the text and once on its second letter, where the white block has to cover the
  // glyph completely.
  for (const int cursor : {3, 1})
    for (const moment m : {moment{0, false}, {99, false}, {100, true}, {199, true}, {200, false}, {1350, true}}) {
      field.cursor = cursor;
      now = m.ms;
      field.draw(100, y);
      const int x = 100 + 16 * cursor;
      if (m.shown) {
        EXPECT_TRUE(block_is(x, y, white)) << "cursor " << cursor << " at " << m.ms << " ms";
        // One pixel past the block to the right and one below: the cursor must be exactly 16 x 16
        // and no larger.
        EXPECT_NE(at(x + 16, y), white);
        EXPECT_NE(at(x, y + 16), white);
      } else {
        EXPECT_FALSE(block_has(x, y, white)) << "cursor " << cursor << " at " << m.ms << " ms";
      }
      y += 20;
    }
}

TEST_F(TextFieldDraw, AFieldWithItsCursorIsWrittenForAPersonToLookAt) {
  text_field field(16, "Ilvar", no_hash, two_or_more);
  field.cursor = 2;
  // In the shown half of the blink, or the written picture would have no cursor. At position 2 it
  // stands at 100 + 2 * 16 = 132.
  now = 100;
  field.draw(100, 50);
  field.text = "I";
  field.draw(100, 90);
  testing::write_frame_png(screen, "ui-text-field.png");
  EXPECT_TRUE(block_is(132, 50, white));
}

}  // namespace
}  // namespace corvane::vantrel
