// The scripted player of the e2e program: the game's own ticks on the
// manual clock, the steps a player takes (menus, walks, spells, windows,
// saves) queued on one input script, and each run mode a list of them.
// The runs of the small first script live in e2e_game.cpp, the sample
// adventure's route in adventure_run.cpp, the title menu's other entries
// in title_menu_steps.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "input_script.hpp"
#include "support/ui_harness.hpp"
#include "support/world/world_harness.hpp"

namespace corvane::vantrel::testing {

inline constexpr int frame_ms = 20;
// Under load the game still ticks as scripted: limits count ticks, and are
// wide so that only a real stall reaches them.
inline constexpr int intro_ticks = 20000;
inline constexpr int screen_ticks = 2000;
inline constexpr int charge_ticks = 20;
inline constexpr int most_casts = 8;

std::string environment(const char* name);
// Into the folder CORVANE_E2E_OUTPUT names.
void write_file(const std::string& name, const std::string& bytes);
void write_lines(const std::string& name, const std::vector<std::string>& lines);
std::string read_file(const boost::filesystem::path& file);
// Fails the script with what when not ok.
void check(bool ok, const std::string& what);

class play_through {
 public:
  play_through();
  play_through(const play_through&) = delete;
  play_through& operator=(const play_through&) = delete;
  ~play_through();

  void new_game_run();
  void load_run();
  void damaged_run();
  void command_line_run();
  // The sample adventure from "New Game" to its conclusion.
  void adventure_run();
  // Its save from the middle loaded and played on to the conclusion.
  void adventure_load_run();
  // A new game at Chapter V, left to stand in the bone pit until she dies.
  void bone_pit_run();

  bool finished() const { return script.finished(); }
  const std::string& stalled_step() const { return script.current_step(); }

 private:
  void to_title_menu();
  void open_title_menu();
  void choose(const std::string& label);
  void name_game(const std::string& name);
  // From the title menu to a chapter of a new game.
  void start_new_game(const std::string& name, const std::string& chapter = "Chapter I");
  void load_and_record(const std::string& name);
  void walk_right();
  void jump();
  void cast_until(const std::string& name, std::function<bool()> done, int charge = charge_ticks);
  void kill_nearer_monster();
  void hit_other_monster();
  void collect_coin();
  void save_and_quit(const std::string& record);
  void quit();
  void wait_for_pause_menu();
  void close_window(const std::string& shot_of_window);
  static boost::filesystem::path save_file(const std::string& name, const std::string& suffix = "");
  void shot(const std::string& name);
  void shot_before_input(const std::string& name);
  void on_frame();

  // The adventure's route, room by room.
  void play_caverns();
  void play_settlement_square();
  void play_cistern();
  void play_deep();
  void walk_to(const std::string& what, std::function<int()> column);
  void walk_to_column(int column);
  void take_at(int column, const std::string& item);
  void take_dropped(const std::string& item);
  void enter_door(int column, const std::string& level, const std::string& scene);
  void chapter_ended(int ended);
  void through_scene(const std::string& scene, std::function<bool()> over);
  void wear_spell(char direction, const std::string& item);
  void fight(const std::string& type, int charge, int reach);
  // Asked every tick.
  void note_sights();
  bool seen(const std::string& sight) const;
  // Of the four kinds of small spark.
  int minor_sparks_seen() const;
  void drown_and_try_again(int pool_column, int entry_column);
  void talk_to_elder();
  void trade();
  void pick_in_item_window(const std::string& item, const std::string& shot_of_window);
  void close_item_window();
  void take_off(const std::string& item);
  void answer_speech();
  void hear_her_out(const std::string& shot_of_words);

  // The title menu's other entries, each back at the title menu after.
  void look_through_settings();
  void set_up_keyboard();
  void redefine_key(int action, int key);
  void leave_menu(const std::string& first_label);
  void read_instructions();
  void view_chapter(const std::string& label, const std::string& scene);
  // The frame drawn after this tick, named.
  void shoot_now(const std::string& name);

  input_script script;
  std::vector<std::string> windows;
  manual_clock clock;
  sound_recorder sounds;
  std::string shot_name;
  // The shots written, in order, and the missiles and beam seen.
  std::vector<std::string> shots_taken, spells_seen;
  int target = -1, other = -1;
  int walk_action = 0;
  // Healing potions drunk by their hot key in fights.
  int potions_drunk = 0;
};

}  // namespace corvane::vantrel::testing
