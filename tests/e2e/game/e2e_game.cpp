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
//                       folder that cannot take the new file, and with a
//                       mod over the sample she walks into its hall, whose
//                       entry brings in a monster that fails in its update;
//                       "command_line": the damaged save "Truncated" is
//                       named on the command line; "adventure": the
//                       settings and the instructions looked through, then
//                       the sample adventure from "New Game" to the square,
//                       saved there as "Adventure"; "adventure_load": that
//                       save loaded and played to the conclusion, and a
//                       chapter viewed again from the title; "bone_pit":
//                       a new game at Chapter V, where she stands still in
//                       the bone pit until she dies
//   CORVANE_E2E_OUTPUT  folder for what the test compares: "saved.txt" (the
//                       state as saved), "loaded.txt" (as loaded),
//                       "loaded_file.bin" (the save's stream as loaded),
//                       "reserialized.bin" (the same state written again
//                       before the first tick), "windows.txt" (the texts of
//                       the windows met), "kept_*.bin" (save files as
//                       they were at a step), "adventure_saved.txt",
//                       "spells_seen-<run>.txt" (the missiles and the beam
//                       seen), "bone_pit.txt" (the bone pit's ticks) and
//                       "shots-<run>.txt" (the shots written)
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
#include <map>
#include <memory>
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
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/level.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/state_stream.hpp"
#include "failing_monster.hpp"
#include "game_watch.hpp"
#include "input_script.hpp"
#include "play_through.hpp"
#include "support/ui_harness.hpp"
#include "support/world/modded_game.hpp"
#include "support/world/world_harness.hpp"

namespace {

using namespace corvane::vantrel;
using namespace corvane::vantrel::testing;

constexpr char save_name[] = "E2E Run";
constexpr int walk_ticks = 50;
// 8 + 16 + 24 eighths over the first three ticks, then 32 a tick.
constexpr int walk_distance = 8 + 16 + 24 + (walk_ticks - 3) * 32;
constexpr int jump_hold_ticks = 20;
// Pixels between her box and a monster's from which a snowball, falling
// as it flies, still hits it; she stops walking there.
constexpr int snowball_reach = 40;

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

// The first room's door column, into the hall.
constexpr int entrance_door_column = 27;

// A modder's broken mod over the sample: its caverns are the first two
// rooms, and the hall's entry brings in a monster whose update fails. Mounted
// ahead of the game's own archives, for the rest of the run.
void mount_failing_hall_mod() {
  static const mounted_mod mod(CORVANE_SAMPLE_ARCHIVE,
                               {{"areas/caverns.txt", std::string("name \"The Sample Caverns\"\n"
                                                                  "import common\n"
                                                                  "room entrance:\n"
                                                                  "    layer caverns_entrance primary\n"
                                                                  "    door 1 hall 1 entry left pic 0\n"
                                                                  "    entry 0 right\n"
                                                                  "room hall:\n"
                                                                  "    layer caverns_hall primary\n"
                                                                  "    door 1 entrance 1 entry right pic 0\n"
                                                                  "    on entry:\n"
                                                                  "        create_monster(0, 0, \"") +
                                                          failing_monster_type + "\")\n"}});
}

}  // namespace

namespace corvane::vantrel::testing {

void play_through::new_game_run() {
  to_title_menu();
  shot("title");
  start_new_game(save_name);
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

void play_through::load_run() {
  load_and_record(save_name);
  shot("after_load");
  save_and_quit("");
  quit();
}

// Each damaged save refused in its window, back to the title; the backup
// loaded; a save the folder cannot take; the mod's failing monster met in
// the hall.
void play_through::damaged_run() {
  mount_failing_hall_mod();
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
  script.tap(action_menu);
  wait_for_pause_menu();
  choose("Save and quit");
  close_window("unsaved");
  wait_for_pause_menu();
  script.then("the file after the failed save", [] {
    write_file("kept_file_after_failed_save.bin", read_file(save_file("Backed Up")));
    boost::filesystem::remove(save_file("Backed Up", ".new"));
  });
  script.tap(action_menu);  // cancels the menu
  script.wait_for("the game again", screen_ticks, game_on_top);
  walk_to_column(entrance_door_column);
  // Up on the door, which saves the game as she goes through: the file is
  // kept as the hall's entry leaves it, before the monster it brought in
  // fails in its first update, the next tick.
  script.add("up through the door into the hall", screen_ticks, [](int ticks) {
    if (ticks == 0) push_event(action_key(action_up, true));
    const bool in_hall = game::current().level_name == "caverns/hall";
    if (ticks == 4 || in_hall) push_event(action_key(action_up, false));
    if (in_hall) write_file("kept_file_before_failure.bin", read_file(save_file("Backed Up")));
    return in_hall;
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
void play_through::command_line_run() {
  close_window("unreadable-command-line");
  to_title_menu();
  quit();
}

// Held right for the walk's ticks, nothing in her way: exactly its
// distance, then she comes to rest.
void play_through::walk_right() {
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

void play_through::jump() {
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

void play_through::kill_nearer_monster() {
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
void play_through::hit_other_monster() {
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

void play_through::collect_coin() {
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

}  // namespace corvane::vantrel::testing

int main(int argc, char** argv) {
  corvane::keep_serialization_services();
  register_failing_monster_type();
  const std::string run = environment("CORVANE_E2E_RUN");
  play_through play;
  const std::map<std::string, void (play_through::*)()> runs{{"new", &play_through::new_game_run},
                                                            {"load", &play_through::load_run},
                                                            {"damaged", &play_through::damaged_run},
                                                            {"command_line", &play_through::command_line_run},
                                                            {"adventure", &play_through::adventure_run},
                                                            {"adventure_load", &play_through::adventure_load_run},
                                                            {"bone_pit", &play_through::bone_pit_run}};
  const auto chosen = runs.find(run);
  if (chosen == runs.end()) {
    std::printf("CORVANE_E2E_RUN must name a run: \"new\", \"load\", \"damaged\", \"command_line\", "
                "\"adventure\", \"adventure_load\" or \"bone_pit\"\n");
    return 2;
  }
  (play.*chosen->second)();
  const int status = corvane::run_main(argc, argv, &corvane::vantrel::game_main);
  if (!play.finished()) {
    std::printf("play-through failed: the game ended during \"%s\"\n", play.stalled_step().c_str());
    return script_failed_status;
  }
  return status;
}
