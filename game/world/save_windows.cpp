#include "game/world/save_windows.hpp"

#include <optional>
#include <stdexcept>

#include "game/script/serializer.hpp"
#include "game/ui/story_box.hpp"
#include "game/ui/text_box.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/savegame_file.hpp"

namespace corvane::vantrel::game {

namespace {

constexpr int notice_ticks = 150;
constexpr int choice_colour = 0xffc000;

// The reason is shown under the message.
std::string explained(const char* message, const std::string& reason) { return std::string(message) + "\n" + reason; }

// The backup loaded when it reads and the player takes it.
void offer_backup(const std::string& save_name, const std::string& text) {
  if (savegame_read_failure(save_name, save_copy::backup)) {
    show_text_box(text);
    return;
  }
  if (run_story_box_menu(text, {load_backup_label, "Cancel"}, choice_colour, nullptr) != 1) end_session();
}

void explain_unreadable(const std::string& save_name, const std::string& reason) {
  const std::string text = explained(unreadable_save_text, reason);
  if (backup_exists(save_name))
    offer_backup(save_name, text);
  else
    show_text_box(text);
}

// The writer's own failures (a state nested too deep, a value too large
// for the stream) fail the save as the file's do; the game goes on.
void write_or_fail(const std::function<void()>& save) {
  try {
    save();
  } catch (const serialization_failed& e) {
    throw save_failed(e.what());
  }
}

}  // namespace

void load_chosen_save(const std::string& save_name) {
  if (const std::optional<std::string> failure = savegame_read_failure(save_name))
    explain_unreadable(save_name, *failure);
}

void load_save_file(const std::string& file_name) {
  std::string save_name;
  try {
    save_name = save_name_of_file(file_name);
  } catch (const std::runtime_error& e) {
    show_text_box(explained(unreadable_save_text, e.what()));
    return;
  }
  load_chosen_save(save_name);
}

bool save_or_explain(const std::function<void()>& save) {
  try {
    write_or_fail(save);
    return true;
  } catch (const save_failed& e) {
    show_text_box(explained(unsaved_game_text, e.what()));
    return false;
  }
}

bool save_or_notify(const std::function<void()>& save) {
  try {
    write_or_fail(save);
    return true;
  } catch (const save_failed&) {
    set_overlay_text(unsaved_game_text, notice_ticks);
    return false;
  }
}

}  // namespace corvane::vantrel::game
