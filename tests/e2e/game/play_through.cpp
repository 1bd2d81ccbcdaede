#include "play_through.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "game/actors/player.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/menu_list.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/game_state.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/state_stream.hpp"
#include "game_watch.hpp"

namespace corvane::vantrel::testing {

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(environment("CORVANE_E2E_OUTPUT") + "/" + name, std::ios::binary) << bytes;
}

void write_lines(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  write_file(name, text);
}

std::string read_file(const boost::filesystem::path& file) {
  std::ifstream in(file.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(bool ok, const std::string& what) {
  if (!ok) fail_script(what);
}

play_through::play_through() : clock(100000, frame_ms) {
  seams::event_hook = [this](int) {
    note_sights();
    script.on_update();
  };
  clock.on_frame = [this] { on_frame(); };
}

play_through::~play_through() { seams::event_hook = nullptr; }

// The intro plays, the speech in it answered; then a held key opens the
// title menu.
void play_through::to_title_menu() {
  script.add("the intro until the title screen", intro_ticks, [](int ticks) {
    if (ticks % 16 == 1) push_event(action_key(action_fire, false));
    if (title_screen_on_top()) return true;
    if (ticks % 16 == 0 && !game::current().speech_bubbles.empty()) push_event(action_key(action_fire, true));
    return false;
  });
  open_title_menu();
}

void play_through::open_title_menu() {
  script.press(action_select);
  script.wait_for("the title menu", screen_ticks, [] { return menu_starting_with("Play game"); });
  script.release(action_select);
}

// Down or up until the entry is selected, then Return, which the menu takes in
// the same tick.
void play_through::choose(const std::string& label) {
  struct progress {
    int key_down = 0;
    bool chosen = false;
  };
  auto p = std::make_shared<progress>();
  script.add("choose \"" + label + "\"", screen_ticks, [p, label](int) {
    if (p->key_down != 0) {
      push_key(p->key_down, false);
      p->key_down = 0;
      return p->chosen;
    }
    const menu_list* menu = menu_taking_input();
    if (!menu) return false;
    const std::vector<std::string> labels = menu_labels(*menu);
    const auto wanted = std::find(labels.begin(), labels.end(), label);
    if (wanted == labels.end()) return false;
    // A menu opened again may keep its last choice.
    p->key_down = selected_label(*menu) == label    ? SDLK_RETURN
                  : wanted - labels.begin() < menu->selected ? SDLK_UP
                                                             : SDLK_DOWN;
    p->chosen = p->key_down == SDLK_RETURN;
    push_key(p->key_down, true);
    return false;
  });
}

void play_through::name_game(const std::string& name) {
  script.wait_for("the save name window", screen_ticks, save_name_window_taking_input);
  script.type(name);
  script.add("Return on the name", 2, [](int ticks) {
    push_key(SDLK_RETURN, ticks == 0);
    return ticks == 1;
  });
  script.wait_for("the name taken", screen_ticks, [] { return !save_name_window_taking_input(); });
}

// Spells until done answers true: fire held to charge, released, and the
// spell over before the next.
void play_through::start_new_game(const std::string& name, const std::string& chapter) {
  choose("Play game");
  choose("New Game");
  name_game(name);
  choose("Normal");
  choose(chapter);
}

// From the intro, the save chosen in the title menu; as it is loaded, the
// file, the state written again before the first tick and its record.
void play_through::load_and_record(const std::string& name) {
  to_title_menu();
  choose("Play game");
  choose(name);
  script.wait_for("the loaded game", screen_ticks, game_on_top);
  script.then("the state written again before the first tick", [name] {
    write_file("loaded_file.bin", read_file(save_file(name)));
    write_file("reserialized.bin", game::savegame_stream());
    write_lines("loaded.txt", game_record());
  });
}

void play_through::cast_until(const std::string& name, std::function<bool()> done, int charge) {
  struct progress {
    int phase = 0;  // 0 ready, 1 charging, 2 casting
    int held = 0;
    int casts = 0;
  };
  auto p = std::make_shared<progress>();
  script.add(name, most_casts * (charge + 200), [p, charge, done = std::move(done)](int) {
    switch (p->phase) {
      case 0:
        if (done()) return true;
        check(++p->casts <= most_casts, "still casting after " + std::to_string(p->casts - 1) + " spells");
        push_event(action_key(action_fire, true));
        p->held = 0;
        p->phase = 1;
        return false;
      case 1:
        if (++p->held == charge) {
          push_event(action_key(action_fire, false));
          p->phase = 2;
        }
        return false;
      default:
        if (heroine()->cast_mode == cast_mode::idle) p->phase = 0;
        return false;
    }
  });
}

// The pause menu saves as it opens; the state is recorded there.
void play_through::save_and_quit(const std::string& record) {
  script.tap(action_menu);
  wait_for_pause_menu();
  if (!record.empty()) script.then("the state as saved", [record] { write_lines(record, game_record()); });
  choose("Save and quit");
  script.wait_for("the title screen after the game", screen_ticks, title_screen_on_top);
}

void play_through::quit() {
  open_title_menu();
  choose("Quit");
}

void play_through::wait_for_pause_menu() {
  script.wait_for("the pause menu", screen_ticks, [] { return menu_starting_with("Save and quit"); });
}

// The window's text recorded and its frame shot, then Return: a text box
// closes, a story box menu takes its first choice.
void play_through::close_window(const std::string& shot_of_window) {
  script.wait_for("the window " + shot_of_window, intro_ticks, [] { return !box_text_taking_input().empty(); });
  script.then("the window's text", [this] { windows.push_back(box_text_taking_input()); });
  shot(shot_of_window);
  // A frame drawn with the window before Return can close it.
  script.add("the window's frame", 3, [](int ticks) { return ticks == 2; });
  script.add("Return on the window", 2, [this](int ticks) {
    push_key(SDLK_RETURN, ticks == 0);
    if (ticks == 1) write_lines("windows.txt", windows);
    return ticks == 1;
  });
}

boost::filesystem::path play_through::save_file(const std::string& name, const std::string& suffix) {
  return boost::filesystem::path(user_data_directory()) / (game::savegame_path(name) + suffix);
}

// The frame drawn after this tick.
void play_through::shot(const std::string& name) {
  script.then("screenshot " + name, [this, name] { shoot_now(name); });
}

// Input waits a tick so that the frame shot is the one before it.
void play_through::shot_before_input(const std::string& name) {
  shot(name);
  script.add("the frame of " + name, 2, [](int ticks) { return ticks == 1; });
}

void play_through::shoot_now(const std::string& name) {
  shot_name = name;
  clock.capture_next = true;
}

void play_through::on_frame() {
  if (!clock.captured) return;
  write_frame_png(*clock.captured, environment("CORVANE_E2E_SHOTS") + shot_name + ".png");
  clock.captured.reset();
  // The test compares the two drivers' frames by this list.
  shots_taken.push_back(shot_name);
  write_lines("shots-" + environment("CORVANE_E2E_RUN") + ".txt", shots_taken);
}

}  // namespace corvane::vantrel::testing
