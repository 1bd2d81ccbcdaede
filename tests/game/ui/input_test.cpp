// The input actions driven tick by tick: the harness pushes each tick's SDL
// events at the start of that tick's update.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/display_settings.hpp"
#include "game/ui/input.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sdl_events.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/settings.hpp"
#include "quorvellis/display.hpp"
#include "settings_folder.hpp"
#include "support/ui_harness.hpp"
#include "virtual_pads.hpp"

namespace corvane::vantrel {
namespace {

using testing::axis_motion;
using testing::joy_button;
using testing::key_down;
using testing::key_up;
using testing::text_input;

// What the running interaction was handed, as (character, keycode).
struct key_sink : Interaction {
  // Deliveries are kept in call order, which lets a case check that a key-down comes before its
  // text. A key arrives as (0, keycode) and a typed character as (character, 0).
  void key_event(int character, int keycode) override { delivered.emplace_back(character, keycode); }
  void draw() override {}
  int step() override { return 0; }
  std::vector<std::pair<int, int>> delivered;
};

using deliveries = std::vector<std::pair<int, int>>;

// Holds bare pointers, so the texts must outlive the apply() call that reads them. String literals
// do, and so does a c_str() whose string is still in scope.
struct setting {
  const char* section;
  const char* key;
  const char* value;
};

// SDL running, the settings in a fresh folder, Input idle with the given
// settings applied.
class InputTest : public testing::SettingsFolderTest {
 protected:
  // idle() comes last because Input is initialized from the settings and with SDL already running.
  void SetUp() override {
    SettingsFolderTest::SetUp();
    sdl.emplace();
    idle();
  }
  // Runs SetUp backwards: Input shuts down while SDL is still up, and the settings folder goes
  // last.
  void TearDown() override {
    Input::shutdown();
    idle_sources();
    Input::reset();
    sdl.reset();
    SettingsFolderTest::TearDown();
  }

  // The flags are static and outlive a test. Several cases end with a key still down, and without
  // this clearing the next case would start with its action held.
  static void idle_sources() {
    for (auto& row : Input::sources)
      for (bool& flag : row) flag = false;
  }
  // Forgets held sources first, then resets and initializes Input again, so each case begins from
  // no input at all.
  void idle() {
    idle_sources();
    Input::reset();
    Input::initialize();
  }
  // Writes the settings before idle(), since Input picks them up when it is initialized again; a
  // value written afterwards would not reach the case.
  void apply(const std::vector<setting>& settings_to_set) {
    for (const setting& s : settings_to_set) settings::set(settings::get_section(s.section), s.key, s.value);
    idle();
  }

  // Optional so that SDL starts inside SetUp, after the settings folder exists, and ends inside
  // TearDown, before the folder goes.
  std::optional<sdl_guard> sdl;
  key_sink sink;
};

// One scripted run. The keys of `events` are tick numbers counted from 0, and ticks without an
// entry get no events. An empty `expect` selects the shared check at the end of ScriptedTicks.
struct tick_case {
  const char* name;
  std::vector<setting> settings;
  std::map<int, std::vector<SDL_Event>> events;
  // Updates to run, numbered 0 to ticks - 1; events filed under a later number would not be
  // reached.
  int ticks;
  // After each tick's update.
  std::function<void(int tick, const key_sink& sink)> expect;
};

// The two constants name the flag that triggered() takes to choose between the joystick's set and
// the player's. The [=] lambdas use them by value, so nothing refers to this function's locals
// once the cases are returned.
std::vector<tick_case> tick_cases() {
  const bool joystick = true, player = false;
  return {
      {"holding Left repeats every 16 ticks, derived actions never",
       {},
       {{0, {key_down(SDLK_LEFT)}}},
       40,
       [=](int t, const key_sink&) {
         EXPECT_EQ(Input::pressed(action_left), t == 0);
         EXPECT_TRUE(Input::held(action_left));
         // The count is 0 in the tick of the press, not 1, so it equals t throughout.
         EXPECT_EQ(Input::held_ticks(action_left), t);
         // Over 40 ticks this is true at 0, 16 and 32. The press itself is the first trigger, and
         // the repeats are counted from it.
         EXPECT_EQ(Input::triggered(action_left, player), t % 16 == 0);
         // action_any stays held all along yet triggers once, unlike the direction it is derived
         // from.
         EXPECT_EQ(Input::triggered(action_any, player), t == 0);
         EXPECT_TRUE(Input::held(action_any));
         EXPECT_FALSE(Input::triggered(action_left, joystick));
         EXPECT_EQ(Input::x_axis(), -1);
       }},
      {"Left and Right together cancel out",
       {},
       {{0, {key_down(SDLK_LEFT), key_down(SDLK_RIGHT)}}, {1, {key_up(SDLK_LEFT)}}},
       2,
       [](int t, const key_sink&) {
         EXPECT_TRUE(Input::held(action_right));
         // Tick 0 adds -1 and 1 to 0. Left is let go in tick 1, which leaves Right's 1.
         EXPECT_EQ(Input::x_axis(), t == 0 ? 0 : 1);
         EXPECT_EQ(Input::y_axis(), 0);
       }},
      {"Space down and up in one tick is a press without a hold",
       {},
       {{0, {key_down(SDLK_SPACE), key_up(SDLK_SPACE)}}},
       2,
       [](int t, const key_sink&) {
         // The press is remembered although the key is up again by the end of the update, so
         // pressed and held disagree in tick 0. Code that looks at held() alone misses such a tap.
         EXPECT_EQ(Input::pressed(action_inventory), t == 0);
         EXPECT_EQ(Input::pressed(action_confirm), t == 0);
         EXPECT_EQ(Input::pressed(action_any), t == 0);
         EXPECT_FALSE(Input::held(action_inventory));
         EXPECT_FALSE(Input::held(action_confirm));
       }},
      {"a tap, then a key-down in the next tick, is pressed twice and held from the second",
       {},
       {{0, {key_down(SDLK_UP), key_up(SDLK_UP)}}, {1, {key_down(SDLK_UP)}}},
       3,
       [](int t, const key_sink&) {
         // True in ticks 0 and 1: the key-up inside tick 0 makes the key-down of tick 1 a new
         // press. In tick 2 the key is merely still down.
         EXPECT_EQ(Input::pressed(action_up), t < 2);
         EXPECT_EQ(Input::held(action_up), t > 0);
         // The axis follows held, not pressed, so the tap in tick 0 leaves it at 0 and the hold
         // from tick 1 gives -1.
         EXPECT_EQ(Input::y_axis(), t > 0 ? -1 : 0);
       }},
      {"down, up and down again in one tick stays held",
       {},
       {{0, {key_down(SDLK_UP), key_up(SDLK_UP), key_down(SDLK_UP)}}},
       2,
       [](int t, const key_sink&) {
         EXPECT_EQ(Input::pressed(action_up), t == 0);
         EXPECT_TRUE(Input::held(action_up));
         // Two key-downs in one tick still count as one hold starting at 0.
         EXPECT_EQ(Input::held_ticks(action_up), t);
       }},
      {"a button tapped in one tick is pressed in both sets, held in neither",
       {},
       {{0, {joy_button(0, true), joy_button(0, false)}}},
       2,
       [](int t, const key_sink&) {
         // The joystick's set is read directly here because held() without a set answers for the
         // player's.
         EXPECT_FALSE(Input::joystick_state.held[action_fire]);
         EXPECT_EQ(Input::triggered(action_fire, true), t == 0);
         EXPECT_EQ(Input::pressed(action_fire), t == 0);
         EXPECT_FALSE(Input::held(action_fire));
       }},
      {"releasing the Left arrow while A holds left keeps it held",
       {},
       {{0, {key_down(SDLK_LEFT), key_down(SDLK_a)}}, {1, {key_up(SDLK_LEFT)}}, {2, {key_up(SDLK_a)}}},
       3,
       [](int t, const key_sink&) {
         // An action is held while at least one of its keys is. A still holds it in tick 1, and it
         // ends in tick 2 when A goes up.
         EXPECT_EQ(Input::held(action_left), t < 2);
         // A taking over from the arrow in tick 1 is no new press, as the action was held without
         // a gap.
         EXPECT_EQ(Input::pressed(action_left), t == 0);
       }},
      {"a key rebound to J still leaves the built-in keys working",
       {{"keyboard", "left", "106"}},
       {{0, {key_down(SDLK_j)}},
        {1, {key_up(SDLK_j)}},
        {2, {key_down(SDLK_LEFT)}},
        {3, {key_up(SDLK_LEFT)}},
        {4, {key_down(SDLK_KP_4)}},
        {5, {key_up(SDLK_KP_4)}},
        {6, {key_down(SDLK_a)}},
        {7, {key_up(SDLK_a)}}},
       8,
       [](int t, const key_sink&) {
         // Even ticks press one of the four keys and odd ticks release it, so each key has to work
         // by itself: J from the setting, then the arrow, keypad 4 and A.
         EXPECT_EQ(Input::pressed(action_left), t % 2 == 0);
         EXPECT_EQ(Input::held(action_left), t % 2 == 0);
         // A key bound to an action stays out of the queue, and that goes for the built-in keys as
         // well as the rebound one.
         EXPECT_TRUE(Input::key_events.empty());
         EXPECT_EQ(Input::key_name(action_left), "J");
       }},
      {"a primary key beats another action's built-in key",
       {{"keyboard", "fire", "97"}},
       {{0, {key_down(SDLK_a)}}},
       1,
       [](int, const key_sink&) {
         // 97 is the keycode of A, which is otherwise a built-in key for left. The configured key
         // is matched first, and one key-down reaches a single one of the two actions.
         EXPECT_TRUE(Input::held(action_fire));
         EXPECT_FALSE(Input::held(action_left));
       }},
      {"of two equal primary keys the lower action wins",
       {{"keyboard", "select", "106"}, {"keyboard", "jump", "106"}},
       {{0, {key_down(SDLK_j)}}},
       1,
       [](int, const key_sink&) {
         // Both actions ask for 106, the keycode of J. The order of the settings does not decide
         // it: select is listed first here, and jump still wins.
         EXPECT_TRUE(Input::held(action_jump));
         EXPECT_FALSE(Input::held(action_select));
       }},
      {"a key setting that is no number keeps the built-in key",
       {{"keyboard", "left", "x1"}},
       {{0, {key_down(SDLK_LEFT)}}},
       1,
       [](int, const key_sink&) {
         // The number in "x1" is not picked out; the whole value is refused and the action keeps
         // its default key and name.
         EXPECT_EQ(Input::primary_keys[action_left], SDLK_LEFT);
         EXPECT_EQ(Input::key_name(action_left), "Left");
         EXPECT_TRUE(Input::held(action_left));
       }},
      {"an unbound key is queued for one tick and delivered",
       {},
       {{0, {key_down(SDLK_F1), key_up(SDLK_F1)}}},
       2,
       [](int t, const key_sink& sink) {
         // 0x4000003a is SDLK_F1. The queue is emptied by the next update, so a key not popped in
         // its own tick is gone.
         EXPECT_EQ(Input::key_events, (t == 0 ? std::list<int>{0x4000003a} : std::list<int>{}));
         // Still one entry in tick 1, because the sink gathers over the whole case. The key-up
         // adds nothing to it.
         EXPECT_EQ(sink.delivered, (deliveries{{0, 0x4000003a}}));
         EXPECT_FALSE(Input::pressed(action_any));
       }},
      {"a bound key is delivered but not queued",
       {},
       {{0, {key_down(SDLK_LEFT)}}},
       1,
       [](int, const key_sink& sink) {
         // A binding keeps the key out of the queue but not from the running interaction, which
         // sees bound and unbound keys alike.
         EXPECT_TRUE(Input::key_events.empty());
         EXPECT_EQ(sink.delivered, (deliveries{{0, SDLK_LEFT}}));
       }},
      {"queued keys come out oldest first",
       {},
       {{0, {key_down(SDLK_F1), key_down(SDLK_b), key_down(SDLK_F4)}}},
       1,
       [](int, const key_sink&) {
         // pop_event() takes from the front and gives -1 once the queue is empty.
         EXPECT_EQ(Input::pop_event(), SDLK_F1);
         EXPECT_EQ(Input::pop_event(), SDLK_b);
         EXPECT_EQ(Input::pop_event(), SDLK_F4);
         EXPECT_EQ(Input::pop_event(), -1);
       }},
      {"typed text arrives after its key-down",
       {},
       {{0, {key_down(0xE9), text_input("\xc3\xa9")}}},
       1,
       [](int, const key_sink& sink) { EXPECT_EQ(sink.delivered, (deliveries{{0, 0xE9}, {0xE9, 0}})); }},
      {"malformed text skips the bad bytes and keeps the rest",
       {},
       {{0, {text_input("a\xff\xc3z\xc3")}}},
       1,
       [](int, const key_sink& sink) { EXPECT_EQ(sink.delivered, (deliveries{{'a', 0}, {'z', 0}})); }},
      {"the axis thresholds themselves are neutral",
       {},
       {{0, {axis_motion(0, 16384), axis_motion(1, -16384)}}, {1, {axis_motion(0, 16385), axis_motion(1, -16385)}}},
       2,
       [](int t, const key_sink&) {
         // The comparison is strict: 16384 is still neutral and 16385 holds right. The vertical
         // axis mirrors this, with -16385 needed for up.
         EXPECT_EQ(Input::held(action_right), t == 1);
         EXPECT_EQ(Input::held(action_up), t == 1);
         EXPECT_FALSE(Input::held(action_left));
         EXPECT_FALSE(Input::held(action_down));
         EXPECT_EQ(Input::triggered(action_right, true), t == 1);
       }},
      {"far left to far right in one update",
       {},
       {{0, {axis_motion(0, -32768)}}, {1, {axis_motion(0, 32767)}}},
       2,
       [=](int t, const key_sink&) {
         // The stick never reports a neutral position in between, so a single event has to release
         // left and press right, in both sets. Were left not cleared here, both directions would
         // be held and cancel out.
         for (const bool set : {player, joystick}) {
           const Input::action_state& s = set ? Input::joystick_state : Input::player_state;
           EXPECT_EQ(s.held[action_left], t == 0) << set;
           EXPECT_EQ(s.pressed[action_left], t == 0) << set;
           EXPECT_EQ(s.held[action_right], t == 1) << set;
           EXPECT_EQ(s.pressed[action_right], t == 1) << set;
         }
       }},
      {"axes past the first two are ignored",
       {},
       {{0, {axis_motion(2, -32768), axis_motion(3, 32767)}}},
       1,
       [](int, const key_sink&) { EXPECT_FALSE(Input::held(action_any)); }},
      {"a button feeds both sets, a key only the player's",
       {},
       {{0, {joy_button(0, true)}}, {1, {joy_button(0, false), key_down(SDLK_x)}}},
       2,
       [=](int t, const key_sink&) {
         // Also true in tick 1: the button goes up before X comes down, so the action is released
         // and then pressed afresh within one update.
         EXPECT_TRUE(Input::pressed(action_fire));
         EXPECT_TRUE(Input::pressed(action_confirm));
         // X presses the same action in tick 1 but leaves the joystick's set alone.
         EXPECT_EQ(Input::triggered(action_fire, joystick), t == 0);
         EXPECT_EQ(Input::triggered(action_confirm, joystick), t == 0);
         EXPECT_TRUE(Input::held(action_fire));
         EXPECT_EQ(Input::joystick_state.held[action_fire], t == 0);
       }},
      {"an unconfigured button changes nothing",
       {},
       {{0, {joy_button(7, true)}}},
       1,
       [](int, const key_sink&) {
         // Not even action_any reacts to a button that no action has.
         EXPECT_FALSE(Input::pressed(action_any));
         EXPECT_FALSE(Input::joystick_state.pressed[action_any]);
       }},
      {"a configured button moves the action",
       {{"joystick", "jump", "5"}},
       {{0, {joy_button(5, true), joy_button(1, true)}}},
       1,
       [](int, const key_sink&) {
         EXPECT_TRUE(Input::held(action_jump));
         // Index 1 is jump's place in the button table, which now holds 5 in place of its default
         // 1.
         EXPECT_EQ(Input::joystick_buttons[1], 5);
       }},
      {"jump button \"none\"", {{"joystick", "jump", "none"}}, {{0, {joy_button(1, true)}}}, 1, {}},
      {"jump button \"-1\"", {{"joystick", "jump", "-1"}}, {{0, {joy_button(1, true)}}}, 1, {}},
      {"jump button \"x\"", {{"joystick", "jump", "x"}}, {{0, {joy_button(1, true)}}}, 1, {}},
  };
}

// Runs each row from idle inputs: apply its settings, make one update per tick and call its check
// after each. The traces name the case and tick of a failure.
TEST_F(InputTest, ScriptedTicks) {
  for (const tick_case& c : tick_cases()) {
    SCOPED_TRACE(c.name);
    apply(c.settings);
    // One sink per case, not per tick, so the checks see all deliveries so far.
    key_sink receiver;
    {
      // The block ends the script before the next case sets up its own.
      testing::scripted_events script;
      script.at = c.events;
      for (int t = 0; t < c.ticks; ++t) {
        SCOPED_TRACE("tick " + std::to_string(t));
        // false asks for an update that does not wait, since many ticks have no events.
        Input::update(&receiver, false);
        if (c.expect) c.expect(t, receiver);
      }
    }
    // Cases without a check of their own: an action left without a button.
    if (!c.expect) {
      // "none", "-1" and "x" all end up as -1, which no button matches, so pressing jump's default
      // button does nothing.
      EXPECT_EQ(Input::joystick_buttons[1], -1);
      EXPECT_FALSE(Input::held(action_jump));
      EXPECT_FALSE(Input::held(action_any));
    }
    // The cases share one settings folder, so each writes over the keys it set; otherwise a
    // rebound key would carry into the next case.
    for (setting s : c.settings) settings::set(settings::get_section(s.section), s.key, "");
  }
}

// No update is needed in between: the name is right as soon as Input has been initialized again.
TEST_F(InputTest, KeyNameFollowsTheSettings) {
  EXPECT_EQ(Input::key_name(action_left), "Left");
  apply({{"keyboard", "left", "106"}});
  EXPECT_EQ(Input::key_name(action_left), "J");
}

TEST_F(InputTest, NoInteractionTakesNoDeliveries) {
  testing::scripted_events script;
  script.at[0] = {key_down(SDLK_F1), text_input("x")};
  // Without a receiver the key is still queued, while the typed text goes nowhere.
  Input::update(nullptr, false);
  EXPECT_EQ(Input::key_events, std::list<int>{SDLK_F1});
}

// Each quit request leaves every run, each popping its own interaction; what
// was queued behind it stays for later.
TEST_F(InputTest, QuitLeavesEveryNestedRun) {
  struct row {
    const char* name;
    SDL_Event event;
  };
  for (const row& r : {row{"window closed", testing::quit_request()},
                       row{"Alt+F4", key_down(SDLK_F4, KMOD_LALT)},
                       row{"Right Alt+F4", key_down(SDLK_F4, KMOD_RALT)},
                       row{"GUI+Q", key_down(SDLK_q, KMOD_LGUI)}}) {
    SCOPED_TRACE(r.name);
    testing::manual_clock clock;
    testing::scripted_events script;
    struct nested : Interaction {
      void draw() override {}
      // The inner run takes place inside one step of the outer one, so the exception has to pass
      // through both run_interaction() calls.
      int step() override { return inner ? run_interaction(*inner) : 0; }
      Interaction* inner = nullptr;
    };
    nested window, game;
    game.inner = &window;
    // The outer run's first update, then the window's third.
    script.at[3] = {r.event, key_down(SDLK_F1)};
    EXPECT_THROW(run_interaction(game), quit_exception);
    // An empty stack shows that both runs popped their interaction while the exception passed
    // through them.
    EXPECT_TRUE(interaction_stack.empty());
    // With no buffer, SDL_PeepEvents counts the waiting events and removes none. The one left is
    // the F1 pushed behind the quit request.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
  }
}

// Each key carries the wrong modifier on purpose, Ctrl with F4 and Alt with Q, so neither is a
// quit request and both are queued like other unbound keys.
TEST_F(InputTest, F4AndQAloneAreKeys) {
  testing::scripted_events script;
  script.at[0] = {key_down(SDLK_F4, KMOD_LCTRL), key_down(SDLK_q, KMOD_LALT)};
  Input::update(&sink, false);
  EXPECT_EQ(Input::key_events, (std::list<int>{SDLK_F4, SDLK_q}));
}

TEST_F(InputTest, ABoolHandlerStopsAtTheFirstTrueEvent) {
  // Pumping first brings in what SDL has pending, so the flush drops that too and the pushed
  // events are alone in the queue.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (const Sint32 code : {1, 2, 3}) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    SDL_PushEvent(&e);
  }
  std::vector<Sint32> seen;
  const bool found = handle_sdl_events(sdl_event_handling_mode::poll, [&](SDL_Event& e) {
    // Events of other kinds may still turn up; false passes over them without ending the search.
    if (e.type != SDL_USEREVENT) return false;
    seen.push_back(e.user.code);
    return e.user.code == 2;
  });
  EXPECT_TRUE(found);
  // Event 3 is never shown to the handler, because its true for event 2 ends the loop.
  EXPECT_EQ(seen, (std::vector<Sint32>{1, 2}));
  SDL_Event left{};
  // Takes the remaining event out again, which proves it was left in the queue and not dropped.
  ASSERT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
  EXPECT_EQ(left.user.code, 3);
  EXPECT_FALSE(handle_sdl_events(sdl_event_handling_mode::poll, [](SDL_Event&) { return false; }));
}

// The texts of dropped files and text belong to the receiver; the leak check
// sees one that is not released.
TEST_F(InputTest, DroppedTextIsReleased) {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (const Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT}) {
    SDL_Event e{};
    e.type = type;
    // Allocated by SDL because SDL pairs the text of a drop event with SDL_free; a literal could
    // not be released.
    e.drop.file = SDL_strdup("dropped.txt");
    SDL_PushEvent(&e);
  }
  int seen = 0;
  // This handler returns nothing, so no event can stop the loop and both drops are seen. It reads
  // the text without freeing it.
  handle_sdl_events(sdl_event_handling_mode::poll, [&](SDL_Event& e) {
    if (e.type != SDL_DROPFILE && e.type != SDL_DROPTEXT) return;
    EXPECT_STREQ(e.drop.file, "dropped.txt");
    ++seen;
  });
  EXPECT_EQ(seen, 2);
}

TEST_F(InputTest, WaitingTakesTheEventThatArrives) {
  testing::scripted_events script;
  script.at[0] = {key_down(SDLK_LEFT)};
  // true makes the update wait for an event. The script supplies one at the start of the update,
  // so the wait ends.
  Input::update(&sink, true);
  EXPECT_TRUE(Input::pressed(action_left));
}

// Virtual pads, so the choice goes through SDL's own device list.
class ControllerChoice : public InputTest {
 protected:
  void attach(const std::vector<std::string>& names) { pads.attach(names); }
  // Input closes its joystick before the device under it disappears.
  void detach_all() {
    Input::shutdown();
    pads.detach_all();
  }
  // The device index of the open joystick, -1 for none.
  static int opened_index() {
    // Compares instance ids, since the handle does not carry its place in the device list. -2
    // means a joystick is open but not listed, which keeps that failure apart from -1, none open.
    if (!Input::joystick) return -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(Input::joystick)) return i;
    return -2;
  }
  testing::virtual_pads pads;
};

TEST_F(ControllerChoice, ByNameAndOccurrence) {
  // The last rows show that a name is matched by its first 28 characters: "A Controller With A
  // Very Lon #1" finds this pad, while the full name with " #1" does not.
  const std::string long_name = "A Controller With A Very Long Product Name";
  struct row {
    std::vector<std::string> pads;
    std::string controller;
    int opened;
  };
  // Occurrences count from 1 among pads of the same name. With Other, Pad, Pad, "Pad #2" is device
  // 2 and plain "Pad" is device 1. Numbers out of range, 7 or 0, fall back to the last match, but
  // "#x" is no number and opens nothing. A pad really called "#2" is found by its whole name.
  for (const row& r : std::vector<row>{
           {{"Other", "Pad", "Pad"}, "Pad #2", 2},
           {{"Other", "Pad", "Pad"}, "Pad #1", 1},
           {{"Other", "Pad", "Pad"}, "Pad", 1},
           {{"Other", "Pad", "Pad"}, "Pad #7", 2},
           {{"Other", "Pad", "Pad"}, "Pad #0", 2},
           {{"Other", "Pad"}, "Pad #2", 1},
           {{"Other", "Pad"}, "keyboard", -1},
           {{"Other", "Pad"}, "", 0},
           {{"Other", "Pad"}, "Missing #1", -1},
           {{"Other", "Pad"}, "Pad #x", -1},
           {{"#2", "Pad"}, "#2", 0},
           {{"Other", long_name}, long_name.substr(0, 28) + " #1", 1},
           {{"Other", long_name}, long_name + " #1", -1},
           {{}, "", -1},
       }) {
    SCOPED_TRACE("\"" + r.controller + "\"");
    // The pads must be there before apply(), because the joystick is chosen while Input is
    // initialized.
    attach(r.pads);
    apply({{"general", "controller", r.controller.c_str()}});
    EXPECT_EQ(opened_index(), r.opened);
    detach_all();
  }
}

TEST_F(ControllerChoice, AnOpenPadReachesTheActions) {
  attach({"Pad"});
  // Sets nothing; it initializes Input again now that a pad is attached.
  apply({});
  ASSERT_NE(Input::joystick, nullptr);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(Input::joystick, 4, SDL_PRESSED), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(Input::joystick, 1, 32767), 0);
  // Values set on a virtual pad turn into events when SDL updates its joysticks, so this must come
  // before Input::update().
  SDL_JoystickUpdate();
  Input::update(&sink, false);
  EXPECT_TRUE(Input::triggered(action_menu, true));
  EXPECT_TRUE(Input::triggered(action_cancel, true));
  EXPECT_TRUE(Input::held(action_down));
  detach_all();
}

// Alt+Return over an open display.
class FullScreenToggle : public InputTest {
 protected:
  // The global contexts are emptied before the display is destroyed, and both happen before the
  // base class ends SDL.
  void TearDown() override {
    window_context = quorvellis::render_context();
    screen_context = quorvellis::render_context();
    display.reset();
    InputTest::TearDown();
  }
  std::optional<quorvellis::display> display;
};

TEST_F(FullScreenToggle, AltReturnTogglesAndPressesInventory) {
  display.emplace();
  settings::set(settings::get_section("display"), "driver", "software");
  settings::set(settings::get_section("display"), "target", "window");
  quorvellis::display_settings windowed(640, 480);
  windowed.driver = "software";
  apply_display_settings(windowed);
  testing::scripted_events script;
  // The two ticks use different Alt keys, so either one has to work. The key-up lets the second
  // Return count as a new press.
  script.at[0] = {key_down(SDLK_RETURN, KMOD_LALT), key_up(SDLK_RETURN)};
  script.at[1] = {key_down(SDLK_RETURN, KMOD_RALT)};
  Input::update(&sink, false);
  EXPECT_TRUE(display->settings().full_screen);
  EXPECT_EQ(settings::get(settings::get_section("display"), "target"), "full screen");
  // The shortcut does not swallow the key: Return still presses its actions and is still
  // delivered.
  EXPECT_TRUE(Input::pressed(action_inventory));
  EXPECT_TRUE(Input::pressed(action_confirm));
  EXPECT_EQ(sink.delivered, (deliveries{{0, SDLK_RETURN}}));
  Input::update(&sink, false);
  EXPECT_FALSE(display->settings().full_screen);
  // The setting is written on the way back as well, so the stored target follows the display both
  // times.
  EXPECT_EQ(settings::get(settings::get_section("display"), "target"), "window");
}

}  // namespace
}  // namespace corvane::vantrel
