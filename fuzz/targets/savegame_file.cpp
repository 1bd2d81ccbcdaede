// A savegame file as the game loads it by name: the length-prefixed blob,
// the stream's header, the game state and the snapshot. Read as the menu
// reads a chosen save, every failure must come back as a reason with no
// game left running; read directly, a damaged state ends the game quietly
// and the file's own faults pass as exceptions, with everything the
// refused save read freed (the leak check sees cycles).
// fuzz-options: -max_len=1048576
#include <boost/filesystem.hpp>
#include <fstream>

#include "fuzz/support/fuzz_support.hpp"
#include "game/script/deserializer.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/savegame_file.hpp"

namespace {

using namespace corvane::vantrel;

// The inventory as a count of item names, each one of a table of one.
class fuzz_actors : public actor_services {
 public:
  void read_inventory(deserializer& in) override {
    for (std::size_t n = in.read_count(); n > 0; --n) {
      std::string name;
      in.read_string(name);
      if (name != "POTION") throw std::runtime_error("Unknown item");
    }
  }
  bool is_player(const object&) override { return true; }
};

const actor_services_registration registration([]() -> actor_services* { return new fuzz_actors; }, "actors");

const boost::filesystem::path& save_folder() {
  static const boost::filesystem::path folder = [] {
    auto f = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("corvane-fuzz-%%%%-%%%%");
    boost::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  user_data_directory() = save_folder();
  {
    std::ofstream out((save_folder() / "Fuzz.ilvars_doziz_savegame").string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fuzzing::expect_refusal_or_success([&] { game::read_savegame_file("Fuzz"); });
  game::end_session();
  // Nothing may escape the menu's path; bad_alloc is the fuzzer's to see.
  if (game::savegame_read_failure("Fuzz")) fuzzing::check(!game::session_running(), "a refused save runs no game");
  game::end_session();
  game::current().speech_bubbles.clear();
  return 0;
}
