// A cutscene on the run loop: reads the script's line commands between
// waits, lets time pass for the actors, the view and the speech bubbles,
// and draws the level (or black), the caption and the skip prompt.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/script/object.hpp"
#include "game/ui/font.hpp"
#include "game/ui/interaction.hpp"
#include "game/world/cutscene_script.hpp"
#include "game/world/level.hpp"

namespace corvane::vantrel {

class Entity;

class CutsceneInteraction : public Interaction {
 public:
  // Over the cutscene's text; loads the prompt and caption font (its error
  // passes out). Keeps the current level to put back at the end.
  CutsceneInteraction(const std::string& text, bool preview);

  void draw(int fraction) override;
  // Non-zero ends the cutscene: skipped, or finished outside preview.
  int step() override;

  // Reads commands until one waits, or lets one tick of a wait pass.
  void run_script();

  // A walk over the alive actors with that name: the first, or null (a name
  // no "create" used is logged and finds nothing).
  Entity* find_actor(const std::string& name);
  // The walk's next actor, or null at its end (which drops the snapshot).
  Entity* next_actor();

  int wait_ticks = 0;
  // Pixels the view moves every tick.
  int scroll_x = 0, scroll_y = 0;
  // Ticks run so far: the animation time of the cutscene's frames.
  int frame_counter = 0;
  // Actor name -> id; a new name gets the count of names known so far.
  // A restart keeps them.
  std::map<std::string, int> actor_ids;
  boost::shared_ptr<font> text_font;
  const std::string prompt = "Press ESC to skip";
  // Millisecond clock until which the prompt shows.
  std::uint32_t prompt_until = 0;
  // The walk of find_actor: a snapshot of the alive objects, the next
  // position in it and the id matched (-1 matches any object).
  std::vector<object_ptr> selection;
  int selection_index = 0;
  int selection_id = -1;
  std::vector<std::string> caption;
  boost::shared_ptr<Level> saved_level;
  bool waiting_for_speech = false;
  const bool preview;
  bool paused = false;
  // The script ended or a story box was skipped.
  bool finished = false;

 private:
  using command_handler = void (CutsceneInteraction::*)(std::istringstream& line);
  struct command {
    const char* word;
    command_handler run;
  };
  static const command commands[];

  void run_command(const std::string& line_text);
  void pass_tick();
  void restart();
  static void kill_all_objects();
  void draw_texts();
  // Calls f on every actor of that name (find_actor, next_actor).
  template <typename F>
  void for_each_actor(const std::string& name, F&& f);
  // Reads "id a b" (logging error when it cannot) and calls f(actor, a, b)
  // on every actor of that id.
  template <typename F>
  void for_each_actor_with_pair(std::istringstream& line, const char* error, F&& f);

  void level_command(std::istringstream& line);
  void no_level_command(std::istringstream& line);
  void advance_command(std::istringstream& line);
  void set_view_command(std::istringstream& line);
  void set_scroll_command(std::istringstream& line);
  void create_command(std::istringstream& line);
  void kill_command(std::istringstream& line);
  void kill_all_command(std::istringstream& line);
  void set_velocity_command(std::istringstream& line);
  void accelerate_command(std::istringstream& line);
  void move_command(std::istringstream& line);
  void set_hot_spot_command(std::istringstream& line);
  void set_appearance_command(std::istringstream& line);
  void story_box_command(std::istringstream& line);
  void speak_command(std::istringstream& line);
  void clear_speech_command(std::istringstream& line);
  void wait_speech_command(std::istringstream& line);
  void set_text_command(std::istringstream& line);
  void clear_text_command(std::istringstream& line);
  void play_sound_command(std::istringstream& line);
  void play_music_command(std::istringstream& line);
  void stop_music_command(std::istringstream& line);

  cutscene_script script;
};

}  // namespace corvane::vantrel
