// Child program of the savegame file tests: writes the stream held in a
// file as the save "Kill" of a folder, and either kills itself with SIGKILL
// when the write reaches the named step of the file layer (STEP, or STEP#N
// for the Nth time it is reached: the backup's copy has the same steps as
// the write), or writes with
// its file size limited to a number of bytes: with SIGXFSZ ignored, so the
// write fails, or killing itself with SIGKILL on SIGXFSZ, so it dies with
// the bytes up to the limit on disk and the rest unwritten.
//   write_savegame FOLDER STREAM_FILE kill STEP[#N]
//   write_savegame FOLDER STREAM_FILE limit BYTES
//   write_savegame FOLDER STREAM_FILE die_past BYTES
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game/ui/user_data_directory.hpp"
#include "game/world/game_state.hpp"
#include "game/world/savegame_file.hpp"
#include "util/durable_file.hpp"

int main(int argc, char** argv) {
  using namespace corvane::vantrel;
  if (argc != 5) return 2;
  std::ifstream in(argv[2], std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(in), {}};
  user_data_directory() = argv[1];
  game::current().save_name = "Kill";
  const std::string mode = argv[3], arg = argv[4];
  if (mode == "kill") {
    const std::size_t mark = arg.find('#');
    const std::string killing = arg.substr(0, mark);
    const int nth = mark == std::string::npos ? 1 : std::atoi(arg.c_str() + mark + 1);
    game::seams::savegame_step_fails = [killing, nth, reached = 0](const char* step) mutable {
      if (killing == step && ++reached == nth) std::raise(SIGKILL);
      return false;
    };
    corvane::seams::replace_step_fails = game::seams::savegame_step_fails;
  } else {
    if (mode == "die_past")
      std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    else
      std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = std::strtoul(arg.c_str(), nullptr, 10);
    const rlimit r{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
  }
  try {
    game::write_savegame_file(stream);
  } catch (const game::save_failed&) {
    return 4;
  }
  return 0;
}
