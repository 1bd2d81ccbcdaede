// The whole game played through on the sample: the real entry function on
// the manual clock (one tick a frame), the window forced active and the
// input played from a script, one tick at a time. The environment says
// which run this is:
//   CORVANE_E2E_RUN     "new": a new game named "E2E Run" is started, played
//                       (a walk, a jump, a kill, a hit, a coin) and saved
//                       from the pause menu; "load": that save is played
//                       again and saved once more; "damaged": the saves
//                       the test damaged are chosen in turn and refused,
//                       the backup of "Backed Up" is loaded, saved into a
//                       folder that cannot take the new file, and a
//                       monster that fails in its update is let in;
//                       "command_line": the damaged save "Truncated" is
//                       named on the command line
//   CORVANE_E2E_OUTPUT  folder for what the test compares: "saved.txt" (the
//                       state as saved), "loaded.txt" (as loaded),
//                       "loaded_file.bin" (the save's stream as loaded),
//                       "reserialized.bin" (the same state written again
//                       before the first tick), "windows.txt" (the texts of
//                       the windows met) and "kept_*.bin" (save files as
//                       they were at a step)
//   CORVANE_E2E_SHOTS   the prefix of the screenshots' file names in the
//                       build tree
// The program ends with the game's own status once the script has quit
// from the title menu, and with 3 when a step stalls or sees something
// wrong, naming it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "core/runner.hpp"
#include "core/serialization/process_services.hpp"
#include "game/actors/inventory_object.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/player.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/menu_list.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/game_main.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/level.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/state_stream.hpp"
#include "game_watch.hpp"
#include "input_script.hpp"
#include "support/ui_harness.hpp"
#include "support/world/world_harness.hpp"

namespace {

using namespace corvane::vantrel;
using namespace corvane::vantrel::testing;

constexpr char save_name[] = "E2E Run";
constexpr int frame_ms = 20;
// Under load the game still ticks as scripted: limits count ticks, and are
// wide so that only a real stall reaches them.
constexpr int intro_ticks = 20000;
constexpr int screen_ticks = 2000;
constexpr int walk_ticks = 50;
// 8 + 16 + 24 eighths over the first three ticks, then 32 a tick.
constexpr int walk_distance = 8 + 16 + 24 + (walk_ticks - 3) * 32;
constexpr int jump_hold_ticks = 20;
constexpr int charge_ticks = 20;
constexpr int most_casts = 8;
// Pixels between her box and a monster's from which a snowball, falling
// as it flies, still hits it; she stops walking there.
constexpr int snowball_reach = 40;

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

Monster* monster_with_flag(int flag_id) {
  for (Monster* m : monsters())
    if (m->flag_id() == flag_id) return m;
  return nullptr;
}

// A pickup made by the game, not by the map, has no flag id.
InventoryObject* dropped_coin() {
  for (InventoryObject* coin : pickups("GOLD_COIN"))
    if (coin->flag_id() < 0) return coin;
  return nullptr;
}

// Test-only: a monster of no type whose update fails at once, as a
// level's broken script would.
class failing_monster : public entity {
 public:
  failing_monster(int x, int y) : entity(x, y, -1) {}
  void draw_subpixel(const frame_view&, int, int) override {}
  void update() override { throw std::runtime_error("the test monster's update failed"); }
  bool always_active() const override { return true; }
};

class play_through {
 public:
  play_through() {
    seams::event_hook = [this](int) { script.on_update(); };
    clock.on_frame = [this] { on_frame(); };
  }
  play_through(const play_through&) = delete;
  play_through& operator=(const play_through&) = delete;
  ~play_through() { seams::event_hook = nullptr; }

  void new_game_run() {
    to_title_menu();
    shot("title");
    choose("Play game");
    choose("New Game");
    name_game(save_name);
    choose("Normal");
    choose("Chapter I");
    script.wait_for("the game", screen_ticks, game_on_top);
    script.wait_for("the heroine standing", screen_ticks, heroine_standing);
    script.then("the heroine at entry 0 facing right", [] {
      const Level& level = *game::current_level();
      check(heroine()->tile_x() == level.doors[0].tile_x, "the heroine is not at entry 0");
      check(heroine()->facing == 2, "the heroine does not face right");
    });
    shot("first_room");
    walk_right();
    jump();
    kill_nearer_monster();
    hit_other_monster();
    collect_coin();
    save_and_quit("saved.txt");
    quit();
  }

  void load_run() {
    to_title_menu();
    choose("Play game");
    choose(save_name);
    script.wait_for("the loaded game", screen_ticks, game_on_top);
    script.then("the state written again before the first tick", [] {
      const boost::filesystem::path file =
          boost::filesystem::path(user_data_directory()) / game::savegame_path(save_name);
      write_file("loaded_file.bin", read_file(file));
      write_file("reserialized.bin", game::savegame_stream());
      write_lines("loaded.txt", game_record());
    });
    shot("after_load");
    save_and_quit("");
    quit();
  }

  // Each damaged save refused in its window, back to the title; the backup
  // loaded; a save the folder cannot take; a failing monster.
  void damaged_run() {
    to_title_menu();
    for (const char* name : {"Truncated", "Flipped", "Newer", "Lost Level"}) {
      choose("Play game");
      choose(name);
      close_window(std::string("unreadable-") + name);
      script.wait_for("the title after the window", screen_ticks, title_screen_on_top);
      open_title_menu();
    }
    choose("Play game");
    choose("Backed Up");
    close_window("unreadable-with-backup");
    script.wait_for("the game of the backup", screen_ticks, game_on_top);
    script.then("the backup's state and both files kept", [] {
      write_file("reserialized.bin", game::savegame_stream());
      write_file("kept_file_after_load.bin", read_file(save_file("Backed Up")));
      write_file("kept_backup_after_load.bin", read_file(save_file("Backed Up", ".bak")));
      // A folder where the new file would go: no write there succeeds,
      // as root too.
      boost::filesystem::create_directories(save_file("Backed Up", ".new"));
    });
    script.press(action_menu);
    script.release(action_menu);
    wait_for_pause_menu();
    choose("Save and quit");
    close_window("unsaved");
    wait_for_pause_menu();
    script.then("the file after the failed save", [] {
      write_file("kept_file_after_failed_save.bin", read_file(save_file("Backed Up")));
      boost::filesystem::remove(save_file("Backed Up", ".new"));
    });
    script.press(action_menu);  // cancels the menu
    script.release(action_menu);
    script.wait_for("the game again", screen_ticks, game_on_top);
    script.then("a monster whose update fails", [] {
      write_file("kept_file_before_failure.bin", read_file(save_file("Backed Up")));
      game::add_object(object_ptr(new failing_monster(heroine()->pixel_x() + 40, heroine()->pixel_y())));
    });
    close_window("game-failure");
    script.wait_for("the title after the failure", screen_ticks, title_screen_on_top);
    script.then("the file after the failure", [] {
      write_file("kept_file_after_failure.bin", read_file(save_file("Backed Up")));
    });
    quit();
  }

  // The intro plays, then the window about the save named on the command
  // line; after it the title.
  void command_line_run() {
    close_window("unreadable-command-line");
    to_title_menu();
    quit();
  }

  bool finished() const { return script.finished(); }
  const std::string& stalled_step() const { return script.current_step(); }

 private:
  // The intro plays, the speech in it answered; then a held key opens the
  // title menu.
  void to_title_menu() {
    script.add("the intro until the title screen", intro_ticks, [](int ticks) {
      if (ticks % 16 == 1) push_event(action_key(action_fire, false));
      if (title_screen_on_top()) return true;
      if (ticks % 16 == 0 && !game::current().speech_bubbles.empty()) push_event(action_key(action_fire, true));
      return false;
    });
    open_title_menu();
  }

  void open_title_menu() {
    script.press(action_select);
    script.wait_for("the title menu", screen_ticks, [] {
      const menu_list* menu = menu_taking_input();
      return menu && menu_labels(*menu).front() == "Play game";
    });
    script.release(action_select);
  }

  // Down until the entry is selected, then Return, which the menu takes in
  // the same tick.
  void choose(const std::string& label) {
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
      if (std::find(labels.begin(), labels.end(), label) == labels.end()) return false;
      p->key_down = selected_label(*menu) == label ? SDLK_RETURN : SDLK_DOWN;
      p->chosen = p->key_down == SDLK_RETURN;
      push_key(p->key_down, true);
      return false;
    });
  }

  void name_game(const std::string& name) {
    script.wait_for("the save name window", screen_ticks, save_name_window_taking_input);
    script.type(name);
    script.add("Return on the name", 2, [](int ticks) {
      push_key(SDLK_RETURN, ticks == 0);
      return ticks == 1;
    });
    script.wait_for("the name taken", screen_ticks, [] { return !save_name_window_taking_input(); });
  }

  // Held right for the walk's ticks, nothing in her way: exactly its
  // distance, then she comes to rest.
  void walk_right() {
    auto start = std::make_shared<int>();
    script.then("the walk's start", [start] { *start = heroine()->x(); });
    script.add("hold right for the walk", walk_ticks + 1, [start](int ticks) {
      if (ticks == 0) push_event(action_key(action_right, true));
      if (ticks < walk_ticks) return false;
      const int moved = heroine()->x() - *start;
      check(moved == walk_distance, "the walk moved " + std::to_string(moved) + " eighths, not " +
                                        std::to_string(walk_distance));
      push_event(action_key(action_right, false));
      return true;
    });
    script.wait_for("the heroine standing after the walk", screen_ticks, heroine_standing);
  }

  void jump() {
    auto floor = std::make_shared<int>();
    auto rose = std::make_shared<bool>(false);
    script.then("the jump's start", [floor] { *floor = heroine()->y(); });
    script.add("hold jump", jump_hold_ticks + 1, [floor, rose](int ticks) {
      if (ticks == 0) push_event(action_key(action_jump, true));
      if (heroine()->y() < *floor) *rose = true;
      if (ticks < jump_hold_ticks) return false;
      push_event(action_key(action_jump, false));
      return true;
    });
    script.wait_for("the landing", screen_ticks, [floor, rose] {
      if (heroine()->y() < *floor) *rose = true;
      return *rose && heroine_standing();
    });
    script.then("the floor's height again", [floor] {
      check(heroine()->y() == *floor, "the jump landed at " + std::to_string(heroine()->y()) + ", not " +
                                          std::to_string(*floor));
    });
  }

  // Snowballs until done answers true: fire held to charge, released, and
  // the spell over before the next.
  void cast_until(const std::string& name, std::function<bool()> done) {
    struct progress {
      int phase = 0;  // 0 ready, 1 charging, 2 casting
      int held = 0;
      int casts = 0;
    };
    auto p = std::make_shared<progress>();
    script.add(name, most_casts * 200, [p, done = std::move(done)](int) {
      switch (p->phase) {
        case 0:
          if (done()) return true;
          check(++p->casts <= most_casts, name_of_casts(p->casts));
          push_event(action_key(action_fire, true));
          p->held = 0;
          p->phase = 1;
          return false;
        case 1:
          if (++p->held == charge_ticks) {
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
  static std::string name_of_casts(int casts) { return "still casting after " + std::to_string(casts - 1) + " snowballs"; }

  void kill_nearer_monster() {
    script.then("the nearer monster chosen", [this] {
      const std::vector<Monster*> all = monsters();
      check(all.size() == 2, std::to_string(all.size()) + " monsters in the room, not 2");
      const int here = heroine()->x();
      Monster* nearer = all[0];
      for (Monster* m : all)
        if (std::abs(m->x() - here) < std::abs(nearer->x() - here)) nearer = m;
      target = nearer->flag_id();
      for (Monster* m : all)
        if (m != nearer) other = m->flag_id();
    });
    cast_until("snowballs until the nearer monster dies", [this] {
      const Monster* m = monster_with_flag(target);
      return !m || m->hp == 0;
    });
    script.wait_for("the frozen monster's death and its coin", screen_ticks, [this] {
      return !monster_with_flag(target) && dropped_coin() && monsters().size() == 1;
    });
    shot("after_kill");
  }

  // She walks up to it until it is within a snowball's reach, and casts
  // until one hits.
  void hit_other_monster() {
    script.add("walk up to the other monster", screen_ticks, [this](int ticks) {
      const Monster* m = monster_with_flag(other);
      check(m != nullptr, "the other monster is gone");
      const Player& p = *heroine();
      if (ticks == 0) {
        walk_action = m->x() < p.x() ? action_left : action_right;
        push_event(action_key(walk_action, true));
        return false;
      }
      const int gap = walk_action == action_left ? p.pixel_x() - p.hot_spot_x() - m->right()
                                                 : m->pixel_x() - m->hot_spot_x() - p.right();
      if (gap > snowball_reach) return false;
      push_event(action_key(walk_action, false));
      return true;
    });
    script.wait_for("the heroine standing by the other monster", screen_ticks, heroine_standing);
    cast_until("a snowball at the other monster", [this] {
      const Monster* m = monster_with_flag(other);
      return m && m->hp < m->max_hp;
    });
    script.then("the other monster hit once", [this] {
      const Monster* m = monster_with_flag(other);
      check(m && m->hp > 0, "the other monster did not survive its hit");
    });
  }

  void collect_coin() {
    script.add("walk onto the coin", screen_ticks, [this](int ticks) {
      if (ticks == 0) {
        walk_action = dropped_coin()->x() < heroine()->x() ? action_left : action_right;
        push_event(action_key(walk_action, true));
        return false;
      }
      if (items_held("GOLD_COIN") != 1) return false;
      push_event(action_key(walk_action, false));
      return true;
    });
    script.wait_for("the heroine standing by the coin", screen_ticks, heroine_standing);
    script.then("the coin's chime", [this] {
      bool chimed = false;
      for (const std::string& line : sounds.lines) chimed = chimed || line.rfind("chimehi ", 0) == 0;
      check(chimed, "no \"chimehi\" played");
    });
  }

  // The pause menu saves as it opens; the state is recorded there.
  void save_and_quit(const std::string& record) {
    script.press(action_menu);
    script.release(action_menu);
    script.wait_for("the pause menu", screen_ticks, [] {
      const menu_list* menu = menu_taking_input();
      return menu && menu_labels(*menu).front() == "Save and quit";
    });
    if (!record.empty()) script.then("the state as saved", [record] { write_lines(record, game_record()); });
    choose("Save and quit");
    script.wait_for("the title screen after the game", screen_ticks, title_screen_on_top);
  }

  void quit() {
    open_title_menu();
    choose("Quit");
  }

  void wait_for_pause_menu() {
    script.wait_for("the pause menu", screen_ticks, [] {
      const menu_list* menu = menu_taking_input();
      return menu && menu_labels(*menu).front() == "Save and quit";
    });
  }

  // The window's text recorded and its frame shot, then Return: a text box
  // closes, a story box menu takes its first choice.
  void close_window(const std::string& shot_of_window) {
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

  static boost::filesystem::path save_file(const std::string& name, const std::string& suffix = "") {
    return boost::filesystem::path(user_data_directory()) / (game::savegame_path(name) + suffix);
  }

  // The frame drawn after this tick.
  void shot(const std::string& name) {
    script.then("screenshot " + name, [this, name] {
      shot_name = name;
      clock.capture_next = true;
    });
  }

  void on_frame() {
    if (!clock.captured) return;
    write_frame_png(*clock.captured, environment("CORVANE_E2E_SHOTS") + shot_name + ".png");
    clock.captured.reset();
  }

  input_script script;
  std::vector<std::string> windows;
  manual_clock clock{100000, frame_ms};
  sound_recorder sounds;
  std::string shot_name;
  int target = -1, other = -1;
  int walk_action = action_right;
};

}  // namespace

int main(int argc, char** argv) {
  corvane::keep_serialization_services();
  const std::string run = environment("CORVANE_E2E_RUN");
  play_through play;
  if (run == "new")
    play.new_game_run();
  else if (run == "load")
    play.load_run();
  else if (run == "damaged")
    play.damaged_run();
  else if (run == "command_line")
    play.command_line_run();
  else {
    std::printf("CORVANE_E2E_RUN must be \"new\", \"load\", \"damaged\" or \"command_line\"\n");
    return 2;
  }
  const int status = corvane::run_main(argc, argv, &corvane::vantrel::game_main);
  if (!play.finished()) {
    std::printf("play-through failed: the game ended during \"%s\"\n", play.stalled_step().c_str());
    return script_failed_status;
  }
  return status;
}
