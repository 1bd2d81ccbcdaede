/*
 * Runs the options menu that picks the controller and rebinds keys and joystick buttons. The two
 * setup windows share drawing, cursor movement and the capture loop, and differ in their names and
 * in what a captured event does. Confirming a row enters capture, which reads SDL events itself
 * until the window's callback accepts one. Each change goes both to Input's live tables and to the
 * settings, in the form that Input::initialize reads back.
 */
#include "game/ui/input_setup.hpp"

#include <algorithm>
#include <vector>

#include "game/ui/input_taps.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/formatted_text.hpp"
#include "game/ui/input.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/menu_list.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sdl_events.hpp"
#include "game/ui/settings.hpp"

namespace corvane::vantrel {

namespace {

constexpr int window_width = 512;
constexpr int row_height = 18;
constexpr int name_column = 16;
constexpr int text_width = 512;

// 0xRRGGBBAA.
constexpr int selected_colour = static_cast<int>(0xffffffffu);
// Opaque cyan. It fits an int as it stands, while the other two have the top bit set and need the
// cast.
constexpr int capturing_colour = 0x00ffffff;
constexpr int other_colour = static_cast<int>(0xffc000ffu);

void store(const char* section, const char* key, const std::string& value) {
  settings::set(settings::get_section(section), key, value);
}

// Clears `waiting` however the frame ends.
struct waiting_frame {
  explicit waiting_frame(bool& flag) : flag(flag) { flag = true; }
  ~waiting_frame() { flag = false; }
  waiting_frame(const waiting_frame&) = delete;
  waiting_frame& operator=(const waiting_frame&) = delete;
  bool& flag;
};

bool is_primary_key(int key) {
  return std::find(std::begin(Input::primary_keys), std::end(Input::primary_keys), key) !=
         std::end(Input::primary_keys);
}

// The first built-in key of the action that no action has as its primary
// key; -1 when all are taken.
int free_default_key(int action) {
  // An action's own current primary key counts as taken too, so the result always differs from it.
  for (const int* k = Input::default_keys[action]; *k != -1; ++k)
    if (!is_primary_key(*k)) return *k;
  return -1;
}

void set_primary_key(int action, int key) {
  Input::primary_keys[action] = key;
  store("keyboard", Input::action_names[action], std::to_string(key));
}

// Escape cancels, except for the menu action itself. An action that had the
// key moves to a free built-in key of its own; when one has none, the
// binding stops there, keeping what moved before.
void bind_primary_key(int action, int key) {
  if (key == SDLK_ESCAPE && action != action_menu) return;
  // Past this test the action does not hold the key itself, so the loop below moves only other
  // actions.
  if (key == Input::primary_keys[action]) return;
  for (int i = 0; i < Input::action_count; ++i) {
    if (Input::primary_keys[i] != key) continue;
    // Giving SDLK_LEFT to jump while left has it: SDLK_LEFT is still taken, so left moves to
    // SDLK_KP_4 if no action uses that, and jump then gets SDLK_LEFT.
    const int moved_to = free_default_key(i);
    if (moved_to == -1) return;
    set_primary_key(i, moved_to);
  }
  set_primary_key(action, key);
}

const char* joystick_action_name(int joystick_action) {
  return Input::action_names[Input::first_joystick_action + joystick_action];
}

void close_joystick() {
  if (Input::joystick) SDL_JoystickClose(Input::joystick);
  Input::joystick = nullptr;
}

// A key held since the row was confirmed repeats; only a fresh key-down is
// the one the player chose.
bool is_fresh_key_down(const SDL_Event& e) { return e.type == SDL_KEYDOWN && e.key.repeat == 0; }

}  // namespace

void InputSetupInteraction::draw(int x, int y) {
  const auto font = get_font("VeraSeBd.ttf", 16);
  // Row i starts 18 * i below y, so the cursor for row 2 is at y + 37.
  draw_menu_cursor(x, y + row_height * selected + 1);
  for (int i = 0; i < action_count(); ++i) {
    const int top = y + row_height * i;
    const int colour = i != selected ? other_colour : waiting ? capturing_colour : selected_colour;
    formatted_text(action_name(i), text_width, font).draw(x + name_column, top, colour, -1);
    const formatted_text binding(binding_name(i), text_width, font);
    // Right-aligned: a binding 60 wide starts at x + 452.
    binding.draw(x + window_width - binding.width(), top, colour, -1);
  }
}

int InputSetupInteraction::step() {
  // Capture hands its events to its own callback and not to Input::update, so an Escape that
  // cancels a capture is not recorded as the cancel action tested next.
  if (Input::pressed(action_confirm)) do_it(selected);
  if (Input::pressed(action_cancel)) return -1;
  const int count = action_count();
  // Adding count before the subtraction keeps the value from going negative: of nine rows, up from
  // row 0 gives 8 % 9 = 8.
  if (cursor_moves(action_up)) selected = (selected + count - 1) % count;
  if (cursor_moves(action_down)) selected = (selected + 1) % count;
  return 0;
}

void InputSetupInteraction::capture(const boost::function<bool(const SDL_Event&)>& done) {
  // The release of the confirming key goes to the capture loop and never reaches its flag, which
  // would stay set and keep the action held. Clearing the states alone would not do, because they
  // are recomputed from these flags.
  for (auto& flags : Input::sources) std::fill(std::begin(flags), std::end(flags), false);
  Input::reset();
  for (;;) {
    wait_for_frame();
    {
      // The flag covers just the drawing, so the selected row shows the capturing colour only in
      // frames drawn here.
      const waiting_frame frame(waiting);
      draw_frame();
    }
    const bool ended = handle_sdl_events(sdl_event_handling_mode::poll, [&](SDL_Event& e) {
      if (e.type == SDL_QUIT) throw quit_exception();
      return done(e);
    });
    if (ended) return;
  }
}

void KeyboardSetupInteraction::do_it(int action) {
  capture([action](const SDL_Event& e) {
    if (!is_fresh_key_down(e)) return false;
    // The capture ends on this key even when the binding is refused, as with Escape for an action
    // other than menu.
    bind_primary_key(action, e.key.keysym.sym);
    return true;
  });
}

int KeyboardSetupInteraction::action_count() { return Input::action_count; }

std::string KeyboardSetupInteraction::action_name(int action) { return Input::action_names[action]; }

std::string KeyboardSetupInteraction::binding_name(int action) { return SDL_GetKeyName(Input::primary_keys[action]); }

void JoystickSetupInteraction::do_it(int action) {
  capture([action](const SDL_Event& e) {
    if (is_fresh_key_down(e)) {
      // A key press is how the player leaves an action without a button; the row then shows
      // "None".
      set_joystick_button(action, -1);
      return true;
    }
    if (e.type != SDL_JOYBUTTONDOWN) return false;
    set_joystick_button(action, e.jbutton.button);
    return true;
  });
}

int JoystickSetupInteraction::action_count() { return Input::joystick_action_count; }

std::string JoystickSetupInteraction::action_name(int action) { return joystick_action_name(action); }

std::string JoystickSetupInteraction::binding_name(int action) {
  const int button = Input::joystick_buttons[action];
  return button < 0 ? "None" : std::to_string(button);
}

// The number is added even to a unique name. Of two devices called "Pad", index 1 gives "Pad #2",
// which open_controller takes apart again at the last '#'.
std::string controller_name(int device_index) {
  const std::string name = joystick_device_name(device_index);
  int occurrence = 1;
  for (int i = 0; i < device_index; ++i)
    if (joystick_device_name(i) == name) ++occurrence;
  return name + " #" + std::to_string(occurrence);
}

void select_controller() {
  std::vector<std::string> labels{"Keyboard"};
  for (int i = 0; i < SDL_NumJoysticks(); ++i) labels.push_back(controller_name(i));
  const int r = run_pulldown_choice_menu(labels, 0);
  // A negative result changes nothing; otherwise 0 is the keyboard and r stands for device r - 1.
  if (r < 0) return;
  close_joystick();
  // The device list may have shrunk while the menu was open.
  if (r > 0 && r - 1 < SDL_NumJoysticks()) {
    Input::joystick = SDL_JoystickOpen(r - 1);
    store("general", "controller", controller_name(r - 1));
  } else {
    store("general", "controller", "keyboard");
  }
}

bool is_joystick_open() { return Input::joystick != nullptr; }

void set_joystick_button(int joystick_action, int button) {
  if (button == Input::joystick_buttons[joystick_action]) return;
  // Several actions may be without a button, so -1 displaces nobody. A real button is taken from
  // its holder, which is left unbound: giving button 0 to jump while fire has it sets fire to -1.
  // Keys differ, as their former holder moves to another key.
  if (button >= 0)
    for (int i = 0; i < Input::joystick_action_count; ++i)
      if (Input::joystick_buttons[i] == button) {
        store("joystick", joystick_action_name(i), "none");
        Input::joystick_buttons[i] = -1;
      }
  Input::joystick_buttons[joystick_action] = button;
  store("joystick", joystick_action_name(joystick_action), std::to_string(button));
}

void Input::configure() {
  // The menu's callbacks refer to both windows, so they must outlive run_pulldown_menu.
  KeyboardSetupInteraction keyboard_window;
  JoystickSetupInteraction joystick_window;
  menu_list list;
  list.add(new plain_text_menu_item("Select controller", [] { select_controller(); }, true));
  list.add_text("Keyboard setup",
                [&] { run_pulldown_window(keyboard_window, window_width, row_height * action_count); });
  // The joystick test is passed as a function, not a value, because "Select controller" can open
  // or close the joystick while this menu runs.
  list.add(new dynamic_text_menu_item([] { return std::string("Joystick setup"); }, is_joystick_open, 0, [&] {
    run_pulldown_window(joystick_window, window_width, row_height * joystick_action_count);
  }));
  run_pulldown_menu(list);
}

}  // namespace corvane::vantrel
