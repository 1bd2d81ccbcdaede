/*
 * Lays the sample's archive and a packed mod side by side, mounts both, and drives one game
 * session over them. begin starts the game, and save, load and play then act on the session kept
 * in game::current(), which outlives the harness, so the destructor clears what it left there.
 * Pictures pass through two steps: shoot names one and asks the clock for it, and the frame
 * callback set in the constructor writes it.
 */
#include "support/world/modded_game.hpp"

#include <cstdint>

#include <boost/filesystem.hpp>

#include "game/ui/resource_archive.hpp"
#include "game/ui/run_loop.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/new_game.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/state_stream.hpp"

namespace corvane::vantrel::testing {

namespace {

constexpr int normal_difficulty = 1;
constexpr int chapter_two = 1;
constexpr char first_room[] = "settlement/square";
constexpr std::uint32_t tick_ms = 20;

}  // namespace

mounted_mod::mounted_mod(const std::string& sample_archive, std::vector<content::archive_entry> mod) {
  boost::filesystem::create_directories(folder / "res");
  boost::filesystem::create_symlink(sample_archive, folder / "res/res00");
  folder.put("res/res01", content::write_res_archive(std::move(mod)));
  fs::add_resource_archives(resource_archive, folder.path().string());
}

modded_game::modded_game(const std::string& sample_archive, std::vector<content::archive_entry> mod)
    : mod(sample_archive, std::move(mod)) {
  // One frame per tick: a frame of a world full of objects costs far more
  // than its tick.
  input.clock.frame = tick_ms;
  input.clock.on_frame = [this] {
    ++frames_drawn;
    // Name and picture are both dropped once written, so later frames write nothing until the next
    // shoot.
    if (input.clock.captured && !shot_name.empty()) {
      write_frame_png(*input.clock.captured, "modded-game-" + shot_name + ".png");
      shot_name.clear();
      input.clock.captured.reset();
    }
  };
}

modded_game::~modded_game() {
  // The callback captures this, so it goes before the session is torn down.
  input.clock.on_frame = nullptr;
  game::end_session();
  game::current().speech_bubbles.clear();
  game::current().save_name.clear();
}

void modded_game::begin(const std::string& level, int entry) {
  game::current().save_name = save_name;
  game::start_new_game(normal_difficulty, chapter_two);
  // For the first room nothing is pending, and entry is then ignored.
  if (level != first_room) game::set_pending_level(level, entry);
}

std::optional<std::string> modded_game::save() {
  try {
    game::auto_save();
  } catch (const game::save_failed& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::optional<std::string> modded_game::load() {
  game::end_session();
  return game::savegame_read_failure(save_name);
}

std::string modded_game::save_on_disk() const {
  return screen.config.folder.on_disk(game::savegame_path(save_name));
}

int modded_game::play(int updates, const std::function<void(int)>& each) {
  const int start = input.events.update_now() + 1;
  // Indexing makes an entry for an update that has none and keeps events already scripted there.
  // With update_now() at 10 and updates 3, the entries are 11 to 14.
  for (int u = 0; u <= updates; ++u) input.events.at[start + u];
  int ran = 0;
  bool stopped = false;
  input.events.after_push = [&, start](int update) {
    const int n = update - start;
    ran = n;
    if (each) each(n);
    // Updates are numbered from 0, so with updates 3 the callback sees 0, 1, 2 and 3; the last one
    // ends the game and 3 is returned. A game that ends by itself at 1 returns 1.
    if (n < updates) return;
    game::current().game_ended = true;
    stopped = true;
  };
  GameInteraction game_screen;
  run_interaction(game_screen);
  // The hook refers to locals of this call and must not outlive it.
  input.events.after_push = nullptr;
  // A game that ended by itself stays ended.
  if (stopped) game::current().game_ended = false;
  return ran;
}

void modded_game::shoot(const std::string& name) {
  shot_name = name;
  input.clock.capture_next = true;
}

}  // namespace corvane::vantrel::testing
