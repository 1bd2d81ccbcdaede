// The settings file "config" as the game reads it on first use: its
// sections and pairs, then what the readers take from them (the keyboard
// keys, the joystick buttons and controller, the display and the chapter
// reached). The store the load saves reads back to the same file.
// fuzz-options: -max_len=8192
#include <SDL.h>

#include "fuzz/support/fuzz_support.hpp"
#include "game/ui/display_settings.hpp"
#include "game/ui/input.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/max_chapter.hpp"
#include "support/temp_folder.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

const testing::temp_folder& user_folder() {
  static const testing::temp_folder folder;
  // Controllers are looked up by name; none is plugged in here.
  static const bool joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  (void)joysticks;
  return folder;
}

// A fresh load of the file, as at the start of a run.
void load_settings() {
  settings::reset_for_tests();
  settings::get_section("general");
}

void read_bindings() {
  Input::initialize();
  for (int action = 0; action < Input::action_count; ++action) Input::key_name(action);
  quorvellis::display_settings display(640, 480);
  load_display_settings(display);
  max_chapter();
  Input::shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  user_data_directory() = user_folder().path();
  user_folder().put("config", fuzzing::input_bytes(data, size));
  fuzzing::expect_refusal_or_success([] {
    load_settings();
    read_bindings();
    const std::string saved = user_folder().on_disk("config");
    load_settings();
    fuzzing::check(user_folder().on_disk("config") == saved, "the saved settings read back as they were");
  });
  settings::reset_for_tests();
  user_data_directory().clear();
  return 0;
}
