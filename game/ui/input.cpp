/*
 * Turns SDL events into per-tick action states. Each key, button or axis event sets or clears one
 * flag in the sources table, and an action's held state is recomputed from its flags. An update
 * first ages the states of the previous tick, then handles the events, then computes the derived
 * actions, and the polling functions read the result until the next update. The joystick feeds a
 * second state set as well. Bindings come from the settings in initialize, which closes a joystick
 * that is already open before it chooses again.
 */
#include "game/ui/input.hpp"

#include <utf8.h>

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <optional>

#include "game/ui/display_settings.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/sdl_events.hpp"
#include "game/ui/settings.hpp"

namespace corvane::vantrel {

// Rows follow input_action. Column 0 is also the primary key that initialize falls back to, and
// column k owns flag 2 + k in sources, so a row may hold at most seven keys before its -1.
const int Input::default_keys[action_count][8] = {
    {SDLK_LEFT, SDLK_KP_4, SDLK_a, -1},
    {SDLK_RIGHT, SDLK_KP_6, SDLK_d, -1},
    {SDLK_UP, SDLK_KP_8, SDLK_PAGEUP, SDLK_w, -1},
    {SDLK_DOWN, SDLK_KP_2, SDLK_PAGEDOWN, SDLK_s, -1},
    {SDLK_LALT, SDLK_RALT, SDLK_x, -1},
    {SDLK_LCTRL, SDLK_RCTRL, SDLK_z, -1},
    {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_c, -1},
    {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_TAB, SDLK_v, -1},
    {SDLK_ESCAPE, -1},
};
int Input::primary_keys[action_count] = {SDLK_LEFT,  SDLK_RIGHT,  SDLK_UP,    SDLK_DOWN,  SDLK_LALT,
                                         SDLK_LCTRL, SDLK_LSHIFT, SDLK_SPACE, SDLK_ESCAPE};
int Input::joystick_buttons[joystick_action_count] = {0, 1, 2, 3, 4};
const char* const Input::action_names[action_count] = {"left", "right",  "up",        "down", "fire",
                                                       "jump", "select", "inventory", "menu"};
bool Input::sources[action_count][source_count] = {};
Input::action_state Input::player_state;
Input::action_state Input::joystick_state;
std::list<int> Input::key_events;
SDL_Joystick* Input::joystick = nullptr;

namespace {

constexpr Uint16 alt_mask = KMOD_ALT;
constexpr Uint16 gui_mask = KMOD_GUI;
constexpr int axis_threshold = 16384;
constexpr int repeat_ticks = 16;
constexpr std::size_t device_name_length = 28;

// Only a change counts, so a repeated key-down neither restarts the ticks nor presses again. A
// release leaves pressed set: a tap that starts and ends within one update is still seen, as
// pressed but not held.
void change_held(Input::action_state& s, int a, bool h) {
  if (s.held[a] == h) return;
  s.held[a] = h;
  s.held_ticks[a] = 0;
  if (h) s.pressed[a] = true;
}

// With two keys of one action down, releasing one leaves the other's flag set, so the action stays
// held and no new press arises.
void recompute(int a) {
  const bool* flags = Input::sources[a];
  change_held(Input::player_state, a, std::any_of(flags, flags + Input::source_count, [](bool f) { return f; }));
}

// Runs before the tick's events: a new press therefore shows 0 held ticks in its own tick and 1 in
// the next.
void age(Input::action_state& s) {
  for (int a = 0; a < Input::all_action_count; ++a) s.held_ticks[a] = s.held[a] ? s.held_ticks[a] + 1 : 0;
  s.pressed.fill(false);
}

// Combines the listed actions, or the range first to last when the list is empty.
void derive(Input::action_state& s, int derived, int first, int last, std::initializer_list<int> from) {
  bool h = false, p = false;
  auto take = [&](int a) {
    h = h || s.held[a];
    p = p || s.pressed[a];
  };
  if (from.size())
    for (int a : from) take(a);
  else
    for (int a = first; a <= last; ++a) take(a);
  s.held[derived] = h;
  s.pressed[derived] = p;
  // Fixed at 1 while held, never a multiple of repeat_ticks, so triggered reports a derived action
  // on its press and does not repeat it.
  s.held_ticks[derived] = h ? 1 : 0;
}

void derive_all(Input::action_state& s) {
  derive(s, action_confirm, 0, 0, {action_fire, action_inventory});
  derive(s, action_cancel, 0, 0, {action_jump, action_menu});
  derive(s, action_any, 0, Input::action_count - 1, {});
}

// Sets the flag of the first binding of the key; false when none binds it.
bool bind_key(int key, bool down) {
  // Primary keys are searched before the built-in ones, so a configured key wins: with SDLK_a as
  // the primary key of jump, it no longer moves left.
  for (int a = 0; a < Input::action_count; ++a)
    if (Input::primary_keys[a] == key) {
      Input::sources[a][1] = down;
      recompute(a);
      return true;
    }
  for (int a = 0; a < Input::action_count; ++a)
    for (int k = 0; Input::default_keys[a][k] != -1; ++k)
      if (Input::default_keys[a][k] == key) {
        Input::sources[a][2 + k] = down;
        recompute(a);
        return true;
      }
  return false;
}

void handle_key(const SDL_KeyboardEvent& e, Interaction* interaction) {
  const int key = e.keysym.sym;
  const bool down = e.type == SDL_KEYDOWN;
  if (down) {
    const bool alt = (e.keysym.mod & alt_mask) != 0;
    if ((key == SDLK_F4 && alt) || (key == SDLK_q && (e.keysym.mod & gui_mask) != 0)) throw quit_exception();
    if (key == SDLK_RETURN && alt) toggle_full_screen();
  }
  if (!bind_key(key, down) && down) Input::key_events.push_back(key);
  // The interaction hears of every key-down, bound or not, with the key as second argument;
  // handle_text passes a code point as the first. The unused one is 0.
  if (interaction && down) interaction->key_event(0, key);
}

// Malformed bytes are skipped: a broken text event must not end the game.
void handle_text(const char* text, Interaction* interaction) {
  if (!interaction) return;
  const char* at = text;
  const char* end = text + SDL_strlen(text);
  while (at != end) {
    try {
      interaction->key_event(static_cast<int>(utf8::next(at, end)), 0);
    } catch (const utf8::exception&) {
      // A throwing utf8::next leaves `at` in place, so without this step the loop would meet the
      // same byte forever.
      ++at;
    }
  }
}

// The flag feeds player_state together with the keyboard; joystick_state is changed directly, as
// no other source contributes to it.
void set_joystick(int a, bool down) {
  Input::sources[a][0] = down;
  recompute(a);
  change_held(Input::joystick_state, a, down);
}

void handle_axis(const SDL_JoyAxisEvent& e) {
  if (e.axis > 1) return;
  const int d = e.value > axis_threshold ? 1 : e.value < -axis_threshold ? -1 : 0;
  // Axis 0 drives actions 0 and 1, axis 1 drives 2 and 3. Both directions are set each time, so a
  // swing from one side to the other releases the first: -20000 on axis 1 gives up held and down
  // released.
  set_joystick(2 * e.axis, d == -1);
  set_joystick(2 * e.axis + 1, d == 1);
}

void handle_button(const SDL_JoyButtonEvent& e) {
  for (int i = 0; i < Input::joystick_action_count; ++i)
    if (Input::joystick_buttons[i] == e.button) {
      set_joystick(Input::first_joystick_action + i, e.type == SDL_JOYBUTTONDOWN);
      return;
    }
}

std::optional<int> parse_int(const std::string& text) {
  try {
    return boost::lexical_cast<int>(text);
  } catch (const boost::bad_lexical_cast&) {
    return std::nullopt;
  }
}

// The controller setting: a device name, " #" and which of the devices of
// that name; the name alone means the first.
void open_controller(std::string wanted) {
  int occurrence = 1;
  // For "Pad #2" the '#' is at 4, the text after it gives 2, and cutting to 3 characters leaves
  // "Pad". If no number follows, the whole text is taken as the name.
  const std::size_t p = wanted.rfind('#');
  if (p != std::string::npos && p >= 2 && p + 1 < wanted.size())
    if (const std::optional<int> n = parse_int(wanted.substr(p + 1))) {
      occurrence = *n;
      wanted.resize(p - 1);
    }
  std::optional<int> last_match;
  int matches = 0;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (joystick_device_name(i) != wanted) continue;
    if (++matches == occurrence) {
      Input::joystick = SDL_JoystickOpen(i);
      return;
    }
    last_match = i;
  }
  // Fewer devices of that name than the number asks for: the last one found is used. With no match
  // the joystick stays null.
  if (last_match) Input::joystick = SDL_JoystickOpen(*last_match);
}

// Counts the update as finished however it ends.
struct update_counter {
  ~update_counter() { ++seams::finished_input_updates; }
};

}  // namespace

std::string joystick_device_name(int device_index) {
  const char* raw = SDL_JoystickNameForIndex(device_index);
  return std::string(raw ? raw : "").substr(0, device_name_length);
}

void Input::update(Interaction* interaction, bool wait) {
  const update_counter counted;
  key_events.clear();
  age(player_state);
  age(joystick_state);
  handle_sdl_events(wait ? sdl_event_handling_mode::wait : sdl_event_handling_mode::poll, [&](SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: throw quit_exception();
      case SDL_KEYDOWN:
      case SDL_KEYUP: handle_key(e.key, interaction); break;
      case SDL_TEXTINPUT: handle_text(e.text.text, interaction); break;
      case SDL_JOYAXISMOTION: handle_axis(e.jaxis); break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP: handle_button(e.jbutton); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) follow_window_resize();
        break;
      default: break;
    }
  });
  // Must follow the events, since the derived actions combine the presses just recorded.
  derive_all(player_state);
  derive_all(joystick_state);
}

bool Input::held(int action) { return player_state.held[action]; }
bool Input::pressed(int action) { return player_state.pressed[action]; }
int Input::held_ticks(int action) { return player_state.held_ticks[action]; }

bool Input::triggered(int action, bool joystick_only) {
  const action_state& s = joystick_only ? joystick_state : player_state;
  // The ticks of a held action reach 16, 32 and so on, giving a repeat after the first press.
  return s.pressed[action] || (s.held[action] && s.held_ticks[action] % repeat_ticks == 0);
}

// Opposite directions held together cancel out to 0.
int Input::x_axis() { return held(action_right) - held(action_left); }
int Input::y_axis() { return held(action_down) - held(action_up); }

int Input::pop_event() {
  if (key_events.empty()) return -1;
  const int key = key_events.front();
  key_events.pop_front();
  return key;
}

std::string Input::key_name(int action) { return SDL_GetKeyName(primary_keys[action]); }

void Input::reset() {
  // A flag still set in sources makes its action held again, as a new press, at the next event
  // that recomputes it; a caller that wants a true fresh start clears the flags too.
  player_state = action_state();
  joystick_state = action_state();
}

void Input::forget_presses() {
  for (action_state* s : {&player_state, &joystick_state}) s->pressed.fill(false);
  key_events.clear();
}

void Input::initialize() {
  if (joystick) {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
  const std::string controller = settings::get(settings::get_section("general"), "controller");
  // No setting means the first device, "keyboard" means none, and other text is looked up as a
  // device name.
  if (controller.empty()) {
    if (SDL_NumJoysticks() > 0) joystick = SDL_JoystickOpen(0);
  } else if (controller != "keyboard") {
    open_controller(controller);
  }
  const settings::section& keyboard = settings::get_section("keyboard");
  for (int a = 0; a < action_count; ++a) {
    primary_keys[a] = default_keys[a][0];
    const std::string v = settings::get(keyboard, action_names[a]);
    if (v.empty()) continue;
    // Text that is no whole number leaves the built-in primary key in place.
    if (const std::optional<int> key = parse_int(v)) primary_keys[a] = *key;
  }
  const settings::section& buttons = settings::get_section("joystick");
  for (int i = 0; i < joystick_action_count; ++i) {
    joystick_buttons[i] = i;
    const std::string v = settings::get(buttons, action_names[first_joystick_action + i]);
    // Unlike the keys, text that is no number unbinds the button; set_joystick_button relies on
    // this when it stores "none".
    if (!v.empty()) joystick_buttons[i] = parse_int(v).value_or(-1);
  }
}

// The pointer is cleared too: a second initialize must not close it again.
void Input::shutdown() {
  if (joystick) SDL_JoystickClose(joystick);
  joystick = nullptr;
}

}  // namespace corvane::vantrel
