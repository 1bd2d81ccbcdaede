// The title menu's other entries, as a player looks through them before a
// game and after its conclusion: the settings (display, sound, a key
// redefined), the instructions' pages, a chapter's scene viewed again.
// What a step changes it sets back, so the rest of the run plays with the
// settings it started with and the file keeps their values.
#include <memory>
#include <string>

#include "game/ui/display_settings.hpp"
#include "game/ui/input.hpp"
#include "game/ui/input_setup.hpp"
#include "game/ui/menu_item.hpp"
#include "game/ui/menu_list.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/help_screen.hpp"
#include "game_watch.hpp"
#include "play_through.hpp"

namespace corvane::vantrel::testing {

namespace {

void check_primary_keys(int jump_key, int fire_key) {
  check(Input::primary_keys[action_jump] == jump_key && Input::primary_keys[action_fire] == fire_key,
        "jump is on " + Input::key_name(action_jump) + ", fire on " + Input::key_name(action_fire));
}

}  // namespace

void play_through::look_through_settings() {
  choose("Settings");
  choose("Display");
  // A window size shown and refused: the accepted settings come back.
  choose("Resolution:");
  choose("640x480");
  script.wait_for("the question on the new settings", screen_ticks, [] { return menu_starting_with("Yes"); });
  shot_before_input("display-confirm");
  choose("No");
  script.wait_for("the display menu again", screen_ticks, [] { return menu_starting_with("Rasterizer:"); });
  script.then("the display as it was", [] {
    check(pending_display_settings.driver == active_display_settings.driver &&
              !active_display_settings.full_screen,
          "the refused display settings stayed: " + active_display_settings.driver);
  });
  // On and off again: the counter shows the wall clock's rate, which no
  // frame compared between the drivers may hold.
  choose("Show fps:");
  choose("Show fps:");
  shot_before_input("display-menu");
  leave_menu("Rasterizer:");

  choose("Sound");
  choose("Sound effects: on");
  choose("Music: on");
  script.wait_for("both switched off", screen_ticks, [] { return menu_starting_with("Sound effects: off"); });
  shot_before_input("sound-off");
  script.then("the sound off", [] { check(!sound_effects_on() && !music_on(), "the sound still plays"); });
  choose("Sound effects: off");
  choose("Music: off");
  script.then("the sound on again", [] { check(sound_effects_on() && music_on(), "the sound stays off"); });
  leave_menu("Sound effects: on");

  choose("Input");
  choose("Select controller");
  choose("Keyboard");
  set_up_keyboard();
  leave_menu("Select controller");
  leave_menu("Input");
  open_title_menu();
}

// Jump bound to fire's key, which moves fire to its next built-in key;
// then fire bound back to it, which moves jump back to its own.
void play_through::set_up_keyboard() {
  choose("Keyboard setup");
  script.wait_for("the keyboard set-up", screen_ticks, [] { return keyboard_setup_taking_input() != nullptr; });
  shot_before_input("keyboard-setup");
  redefine_key(action_jump, SDLK_LALT);
  script.then("jump on fire's key", [] { check_primary_keys(SDLK_LALT, SDLK_RALT); });
  shot_before_input("keyboard-redefined");
  redefine_key(action_fire, SDLK_LALT);
  script.then("the keys as they were", [] { check_primary_keys(SDLK_LCTRL, SDLK_LALT); });
  script.tap(action_menu);
}

// Down to the action's row, Return, and the key pressed while the row
// waits for it; its frame shot.
void play_through::redefine_key(int action, int key) {
  script.add("the row " + std::string(Input::action_names[action]), screen_ticks, [action](int ticks) {
    const KeyboardSetupInteraction* window = keyboard_setup_taking_input();
    check(window != nullptr, "the keyboard set-up closed");
    if (ticks % 2 == 1) {
      push_event(action_key(action_down, false));
      return false;
    }
    if (window->selected == action) return true;
    push_event(action_key(action_down, true));
    return false;
  });
  script.add("Return on the row", 2, [](int ticks) {
    push_key(SDLK_RETURN, ticks == 0);
    return ticks == 1;
  });
  shot_before_input("keyboard-waiting-" + std::string(Input::action_names[action]));
  script.add("the new key", 3, [key](int ticks) {
    if (ticks == 1) push_key(key, true);
    if (ticks == 2) push_key(key, false);
    return ticks == 2;
  });
}

// Cancel on the menu once it takes input, and its window gone.
void play_through::leave_menu(const std::string& first_label) {
  script.wait_for("the menu of \"" + first_label + "\"", screen_ticks,
                  [first_label] { return menu_starting_with(first_label); });
  script.tap(action_menu);
  script.wait_for("the menu of \"" + first_label + "\" closed", screen_ticks,
                  [first_label] { return !menu_starting_with(first_label); });
}

// Every page in turn, then the menu key back to the title.
void play_through::read_instructions() {
  choose("Instructions");
  script.wait_for("the help", screen_ticks, [] { return help_on_top() != nullptr; });
  auto pages = std::make_shared<int>();
  script.then("the pages counted", [pages] { *pages = static_cast<int>(help_on_top()->pages().size()); });
  for (int page = 0; page < 6; ++page) {
    script.then("page " + std::to_string(page + 1), [pages, page] {
      check(page < *pages && help_on_top()->page() == page,
            "the help shows page " + std::to_string(help_on_top()->page() + 1) + " of " + std::to_string(*pages));
    });
    shot_before_input("help-page-" + std::to_string(page + 1));
    script.tap(action_right);
  }
  script.then("back on the first page", [] { check(help_on_top()->page() == 0, "the pages do not wrap round"); });
  script.tap(action_menu);
  script.wait_for("the title after the help", screen_ticks, title_screen_on_top);
  open_title_menu();
}

// Every chapter viewable once the game is completed; the one chosen plays.
void play_through::view_chapter(const std::string& label, const std::string& scene) {
  choose("View");
  script.wait_for("the chapters", screen_ticks, [] { return menu_starting_with("Intro"); });
  script.then("every chapter viewable", [] {
    for (const auto& item : menu_taking_input()->items)
      check(item->enabled(), "a chapter is not viewable after the conclusion");
  });
  shot_before_input("view-menu");
  choose(label);
  through_scene(scene, title_screen_on_top);
}

}  // namespace corvane::vantrel::testing
