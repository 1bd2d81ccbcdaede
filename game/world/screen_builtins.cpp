/*
 * Unpacks a script's positional arguments and hands them to the story box or the log, and ends the
 * session on request; nothing is kept between calls.
 */
#include "game/world/screen_builtins.hpp"

#include "game/script/script_arguments.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/story_box.hpp"
#include "game/ui/tile_set.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/game_state.hpp"
#include "game/world/script_log_text.hpp"
#include "util/fs/path.hpp"
#include "util/log.hpp"

namespace corvane::vantrel::builtins {

void story_box(const std::vector<value>& args) {
  const int colour = int_argument(args, 0);
  const std::string text = text_argument(args, 1);
  // The handle keeps the tile for as long as the box shows it.
  boost::shared_ptr<Tile> picture;
  // With three arguments the tileset name is never read; index 3 is reached only once a fourth
  // argument exists.
  if (args.size() >= 4) picture = get_tileset(text_argument(args, 2))->tile(int_argument(args, 3));
  show_story_box(text, colour, false, picture.get());
}

value story_box_menu(const std::vector<value>& args) {
  const int colour = int_argument(args, 0);
  return run_story_box_menu(text_argument(args, 1), menu_entries_from(args, 2), colour, nullptr);
}

void end_game() {
  // Read and written before the session ends: an exception from either leaves the game running.
  const std::string completed = resource_archive.read("completed.txt");
  (fs::path(user_data_directory()) / "completed.txt").write(completed);
  game::end_session();
}

void log_line(const std::vector<value>& args) {
  log(log_info, script_log_text(args));
}

}  // namespace corvane::vantrel::builtins
