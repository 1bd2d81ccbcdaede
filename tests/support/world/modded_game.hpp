// The sample with a mod over it, as a player who drops a mod beside the
// game meets it, for the tests that try what a hostile mod can do:
//
// - A fresh folder holds "res/res00", the sample's archive, and "res/res01",
//   the mod packed from the files given (by their names in the archive, so
//   a mod's "monsters/walker.txt" wins over the sample's); it is mounted as
//   the game's entry function mounts its resources. Mounts last for the
//   process: each case runs in a child of its own (modded_game_limits).
// - A new game begun as the title's "New Game" begins one, written by the
//   game's own writer into the user data folder and read back by its
//   reader, and the game's screen run tick by tick on the manual clock with
//   scripted input on the software display.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/log_capture.hpp"
#include "support/memory_bound.hpp"
#include "support/temp_folder.hpp"
#include "support/world/world_harness.hpp"
#include "tools/content/res_archive_writer.hpp"

namespace corvane::vantrel::testing {

// What each case of a hostile mod runs within: the main thread's usual
// 8 MiB stack, 4 GiB of address space and 5 seconds.
inline constexpr corvane::testing::child_limits modded_game_limits{4096, 8, 5};

// Lines of a monster's event (indented one level) after which the rest
// runs for the first monster of the type only: one run shows a case.
inline const std::string first_walker_only = "    if $hostile_ran: return 0\n    $hostile_ran = 1\n";

class mounted_mod {
 public:
  mounted_mod(const std::string& sample_archive, std::vector<content::archive_entry> mod);

  corvane::testing::temp_folder folder;
};

class modded_game {
 public:
  // The save every game of the harness is written as.
  static constexpr char save_name[] = "Hostile";

  modded_game(const std::string& sample_archive, std::vector<content::archive_entry> mod);
  modded_game(const modded_game&) = delete;
  modded_game& operator=(const modded_game&) = delete;
  ~modded_game();

  // A new game of Chapter II on Normal, as the sample's script sets it up
  // (its first save written), then moved into `level` at `entry` by the
  // game's own level change during the first tick when it is another room.
  void begin(const std::string& level, int entry);
  // The running game written as the save by the game's writer: what a
  // failed write says, or nothing.
  std::optional<std::string> save();
  // The game ended and the save read back by the game's reader: why it
  // cannot be read, or nothing.
  std::optional<std::string> load();
  // The save's bytes on the disk; "<missing>" when absent.
  std::string save_on_disk() const;

  // The game's screen for `updates` input updates (fewer when the game
  // ends first), one frame drawn per tick; `each` sees every update's
  // number from 0 before that tick reads its input. The number of updates
  // run.
  int play(int updates, const std::function<void(int)>& each = {});
  // The next frame drawn is written as "modded-game-<name>.png" in the
  // build tree.
  void shoot(const std::string& name);

  mounted_mod mod;
  world_screen screen;
  scripted_input input;
  corvane::testing::log_capture log;
  int frames_drawn = 0;

 private:
  std::string shot_name;
};

}  // namespace corvane::vantrel::testing
