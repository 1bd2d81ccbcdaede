// The input setup screens on the run loop, driven by scripted keys (5 ms
// frames, 20 ms ticks, update 0 the window's first tick); the key or button
// a capture takes is pushed from a frame the capture draws.
#include "game/ui/input_setup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/settings.hpp"
#include "software_screen.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_harness.hpp"
#include "virtual_pads.hpp"

namespace corvane::vantrel {
namespace {

using testing::joy_button;
using testing::key_down;
using testing::key_up;

class InputSetup : public testing::SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    idle();
  }
  void TearDown() override {
    Input::shutdown();
    pads.detach_all();
    // The bindings are the process's: the next test gets the defaults, not
    // what this one bound.
    apply("");
    SoftwareScreenTest::TearDown();
  }

  static void idle() {
    testing::release_all_input();
    Input::initialize();
  }
  // Stores the settings and applies them as at start-up.
  void apply(const std::string& config) {
    folder.put("config", config);
    settings::reset_for_tests();
    idle();
  }

  // Held at that update of the run, released at the next.
  void press(int update, int key) {
    update += seams::finished_input_updates - first_update;
    events.at[update].push_back(key_down(key));
    events.at[update + 1].push_back(key_up(key));
  }

  // Runs the window centred, on row `row`: confirmed with Left Alt (fire),
  // the capture given `taken` from its second frame (the first is kept in
  // `waiting_frame`), closed with Left Ctrl (jump) a few ticks later.
  int capture_on_row(InputSetupInteraction& window, int row, SDL_Event taken, int height = 162) {
    return capture_on_row(window, row, std::vector<SDL_Event>{taken}, height);
  }
  // The same with one event for each waiting frame from the second on.
  int capture_on_row(InputSetupInteraction& window, int row, std::vector<SDL_Event> taken, int height = 162) {
    window.selected = row;
    int waiting_frames = 0;
    clock.on_frame = [&, taken]() mutable {
      if (!window.waiting) return;
      if (++waiting_frames == 1) {
        clock.capture_next = true;
        return;
      }
      if (waiting_frames == 2) waiting_frame = clock.captured;
      if (static_cast<std::size_t>(waiting_frames - 2) < taken.size())
        SDL_PushEvent(&taken[static_cast<std::size_t>(waiting_frames - 2)]);
    };
    press(0, SDLK_LALT);
    press(3, SDLK_LCTRL);
    const int r = run_window(window, 512, height);
    clock.on_frame = nullptr;
    return r;
  }

  // One input update with these events, outside any window.
  void update_with(std::vector<SDL_Event> pushed) {
    events.at.clear();
    for (SDL_Event& e : pushed) SDL_PushEvent(&e);
    Input::update(nullptr, false);
  }

  std::string stored(const char* section, const char* key) {
    return settings::get(settings::get_section(section), key);
  }

  testing::manual_clock clock;
  testing::scripted_events events;
  const int first_update = seams::finished_input_updates;
  testing::virtual_pads pads;
  std::optional<quorvellis::bitmap> waiting_frame;
};

TEST_F(InputSetup, BindingFireToSpaceMovesInventoryToReturn) {
  KeyboardSetupInteraction window;
  EXPECT_EQ(capture_on_row(window, action_fire, key_down(SDLK_SPACE)), -1);
  EXPECT_EQ(Input::primary_keys[action_fire], SDLK_SPACE);
  EXPECT_EQ(Input::primary_keys[action_inventory], SDLK_RETURN);
  EXPECT_EQ(stored("keyboard", "fire"), "32");
  EXPECT_EQ(stored("keyboard", "inventory"), "13");
  EXPECT_EQ(window.binding_name(action_fire), "Space");
  EXPECT_EQ(window.binding_name(action_inventory), "Return");
  // Left Alt is one of fire's own keys.
  update_with({key_down(SDLK_LALT)});
  EXPECT_TRUE(Input::held(action_fire));
}

TEST_F(InputSetup, CapturesThatChangeNothing) {
  struct row {
    const char* name;
    int action, key;
  };
  for (const row& r : std::vector<row>{{"the key it has", action_fire, SDLK_LALT},
                                       {"Escape for jump", action_jump, SDLK_ESCAPE},
                                       {"Escape for fire", action_fire, SDLK_ESCAPE},
                                       {"Escape for menu", action_menu, SDLK_ESCAPE}}) {
    KeyboardSetupInteraction window;
    EXPECT_EQ(capture_on_row(window, r.action, key_down(r.key)), -1) << r.name;
    EXPECT_EQ(std::vector<int>(std::begin(Input::primary_keys), std::end(Input::primary_keys)),
              (std::vector<int>{SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LALT, SDLK_LCTRL, SDLK_LSHIFT,
                                SDLK_SPACE, SDLK_ESCAPE}))
        << r.name;
    EXPECT_TRUE(settings::get_section("keyboard").empty()) << r.name;
  }
}

TEST_F(InputSetup, MenuBoundToMStillOpensOnEscape) {
  KeyboardSetupInteraction window;
  capture_on_row(window, action_menu, key_down(SDLK_m));
  EXPECT_EQ(Input::primary_keys[action_menu], SDLK_m);
  EXPECT_EQ(stored("keyboard", "menu"), "109");
  update_with({key_down(SDLK_ESCAPE)});
  EXPECT_TRUE(Input::held(action_menu));
}

TEST_F(InputSetup, ADisplacementWithoutAFreeKeyStopsHalfWay) {
  // Left and menu both on Q; menu's only own key is taken by select.
  apply("[keyboard]\nleft=113\nmenu=113\nselect=27\n");
  KeyboardSetupInteraction window;
  capture_on_row(window, action_fire, key_down(SDLK_q));
  EXPECT_EQ(Input::primary_keys[action_left], SDLK_LEFT);
  EXPECT_EQ(stored("keyboard", "left"), "1073741904");
  EXPECT_EQ(Input::primary_keys[action_menu], SDLK_q);
  EXPECT_EQ(Input::primary_keys[action_fire], SDLK_LALT);
  EXPECT_EQ(stored("keyboard", "fire"), "");
}

TEST_F(InputSetup, TheCapturingRowTurnsCyanAndTheFrameIsWrittenForAPersonToLookAt) {
  KeyboardSetupInteraction window;
  capture_on_row(window, action_jump, key_down(SDLK_j));
  ASSERT_TRUE(waiting_frame);
  testing::write_frame_png(*waiting_frame, "ui-keyboard-setup-capturing.png");
  // The content at (64, 159); jump's row is the sixth, 18 pixels each.
  int cyan_rows_from = 480, cyan_rows_to = -1;
  for (int y = 159; y < 159 + 162; ++y)
    for (int x = 64 + 16; x < 64 + 512; ++x)
      if ((waiting_frame->pixel(x, y) & 0x00ffffffu) == 0x0000ffff) {
        cyan_rows_from = std::min(cyan_rows_from, y);
        cyan_rows_to = std::max(cyan_rows_to, y);
      }
  EXPECT_GE(cyan_rows_from, 159 + 18 * 5);
  EXPECT_LT(cyan_rows_to, 159 + 18 * 6 + 4);
  EXPECT_EQ(window.binding_name(action_jump), "J");
}

// Holding the confirming key past the key repeat delay sends it again; the
// capture waits for a key pressed anew.
TEST_F(InputSetup, ARepeatOfTheHeldConfirmingKeyBindsNothing) {
  for (const bool joystick : {false, true}) {
    SCOPED_TRACE(joystick ? "joystick" : "keyboard");
    SDL_Event repeat = key_down(SDLK_LALT);
    repeat.key.repeat = 1;
    KeyboardSetupInteraction keys;
    JoystickSetupInteraction buttons;
    if (joystick) {
      capture_on_row(buttons, 1, {repeat, repeat, joy_button(6, true)}, 90);
      EXPECT_EQ(Input::joystick_buttons[1], 6);
    } else {
      capture_on_row(keys, action_jump, {repeat, repeat, key_down(SDLK_j)});
      EXPECT_EQ(Input::primary_keys[action_jump], SDLK_j);
      EXPECT_EQ(Input::primary_keys[action_fire], SDLK_LALT);
    }
  }
}

// A key pressed and released between two ticks still moves the cursor.
TEST_F(InputSetup, EachTapWithinOneTickMovesTheCursorOnce) {
  KeyboardSetupInteraction window;
  window.selected = 0;
  for (int update : {0, 3, 6}) {
    events.at[update + seams::finished_input_updates - first_update] = {key_down(SDLK_DOWN), key_up(SDLK_DOWN)};
  }
  press(10, SDLK_ESCAPE);
  run_window(window, 512, 162);
  EXPECT_EQ(window.selected, 3);
}

TEST_F(InputSetup, AQuitDuringACaptureEndsItWithQuitException) {
  KeyboardSetupInteraction window;
  EXPECT_THROW(capture_on_row(window, action_fire, testing::quit_request()), quit_exception);
  EXPECT_EQ(Input::primary_keys[action_fire], SDLK_LALT);
}

TEST_F(InputSetup, AnyKeyRemovesAJoystickButtonAndAButtonMovesFromItsAction) {
  JoystickSetupInteraction window;
  capture_on_row(window, 0, key_down(SDLK_a), 90);
  EXPECT_EQ(Input::joystick_buttons[0], -1);
  EXPECT_EQ(window.binding_name(0), "None");
  EXPECT_EQ(stored("joystick", "fire"), "-1");

  capture_on_row(window, 0, joy_button(1, true), 90);
  EXPECT_EQ(Input::joystick_buttons[0], 1);
  EXPECT_EQ(window.binding_name(0), "1");
  EXPECT_EQ(Input::joystick_buttons[1], -1);
  EXPECT_EQ(window.binding_name(1), "None");
  EXPECT_EQ(stored("joystick", "jump"), "none");
  EXPECT_EQ(stored("joystick", "fire"), "1");
}

TEST_F(InputSetup, TheRowsWrapAround) {
  KeyboardSetupInteraction window;
  press(0, SDLK_UP);
  press(2, SDLK_ESCAPE);
  run_window(window, 512, 162);
  EXPECT_EQ(window.selected, 8);
  JoystickSetupInteraction pad_window;
  pad_window.selected = 4;
  press(0, SDLK_DOWN);
  press(2, SDLK_ESCAPE);
  run_window(pad_window, 512, 90);
  EXPECT_EQ(pad_window.selected, 0);
}

// Up to six entries, 116 high: the chooser's content steps well before
// update 45.
constexpr int chooser_update = 45;

TEST_F(InputSetup, ControllerNamesCountDevicesOfTheSameCutName) {
  const std::string long_name = "A Controller With A Very Long Product Name";
  // 27 bytes and a two-byte character: the cut falls inside it.
  const std::string split_name = std::string(27, 'P') + "\xc3\xa9";
  pads.attach({"Pad", "Pad", "Pad 2", long_name, split_name});
  EXPECT_EQ(controller_name(0), "Pad #1");
  EXPECT_EQ(controller_name(1), "Pad #2");
  EXPECT_EQ(controller_name(2), "Pad 2 #1");
  EXPECT_EQ(controller_name(3), long_name.substr(0, 28) + " #1");
  EXPECT_EQ(controller_name(4), split_name.substr(0, 28) + " #1");
  // The chooser draws the broken character without failing.
  press(chooser_update, SDLK_ESCAPE);
  EXPECT_NO_THROW(select_controller());
}

TEST_F(InputSetup, ChoosingAPadOpensAndStoresItAndKeyboardClosesIt) {
  pads.attach({"Pad", "Pad"});
  EXPECT_FALSE(is_joystick_open());
  press(chooser_update, SDLK_DOWN);
  press(chooser_update + 2, SDLK_DOWN);
  press(chooser_update + 4, SDLK_SPACE);
  select_controller();
  ASSERT_TRUE(is_joystick_open());
  EXPECT_EQ(SDL_JoystickInstanceID(Input::joystick), SDL_JoystickGetDeviceInstanceID(1));
  EXPECT_EQ(stored("general", "controller"), "Pad #2");

  press(chooser_update, SDLK_SPACE);
  select_controller();
  EXPECT_FALSE(is_joystick_open());
  EXPECT_EQ(stored("general", "controller"), "keyboard");

  press(chooser_update, SDLK_ESCAPE);
  select_controller();
  EXPECT_EQ(stored("general", "controller"), "keyboard");
}

// The bounding box of a colour in a frame.
struct box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

box where(const quorvellis::bitmap& frame, quorvellis::color c) {
  box b;
  for (int y = 0; y < frame.size().y; ++y)
    for (int x = 0; x < frame.size().x; ++x)
      if ((frame.pixel(x, y) & 0x00ffffffu) == c) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
  return b;
}

TEST_F(InputSetup, TheInputMenuOpensTheKeyboardWindowAndKeepsJoystickSetupDisabled) {
  std::optional<quorvellis::bitmap> menu_frame, keyboard_frame;
  const int start = seams::finished_input_updates;
  clock.on_frame = [&] {
    const int update = seams::finished_input_updates - start;
    if (clock.captured) (menu_frame ? keyboard_frame : menu_frame).swap(clock.captured);
    if ((update == 38 && !menu_frame) || (update == 100 && !keyboard_frame)) clock.capture_next = true;
  };
  // The joystick entry cannot be chosen: the menu stays.
  press(40, SDLK_UP);
  press(42, SDLK_SPACE);
  press(44, SDLK_UP);
  press(46, SDLK_SPACE);
  press(110, SDLK_ESCAPE);
  press(160, SDLK_ESCAPE);
  Input::configure();
  ASSERT_TRUE(menu_frame);
  ASSERT_TRUE(keyboard_frame);
  // The third entry in the disabled grey, the others amber and white.
  const box grey = where(*menu_frame, 0x808080);
  EXPECT_GT(grey.x1, 0);
  EXPECT_GT(grey.y0, where(*menu_frame, 0xffc000).y1);
  // The keyboard window's top edge and sides.
  const box top = where(*keyboard_frame, testing::border_colours[0][0] & 0x00ffffffu);
  const box side = where(*keyboard_frame, testing::border_colours[0][1] & 0x00ffffffu);
  EXPECT_EQ(top.width(), 512);
  EXPECT_EQ(side.height(), 162);
}

}  // namespace
}  // namespace corvane::vantrel
