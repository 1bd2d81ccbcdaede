/*
 * Runs the window that names a save: keys and steps go to a text field until it gives a nonzero
 * result, and the field's text is copied to the caller's string at every step.
 */
#include "game/world/save_name_interaction.hpp"

#include "game/ui/font_cache.hpp"
#include "game/ui/menu.hpp"
#include "game/world/game_state.hpp"
#include "game/world/savegame_file.hpp"

namespace corvane::vantrel {

namespace {

constexpr int max_name_length = 32;
constexpr int prompt_colour = static_cast<int>(0xffffffffu);

bool typable(int character) { return game::save_name_character(static_cast<char>(character)); }
bool acceptable(const text_field& field) { return game::valid_save_name(field.text); }

}  // namespace

GetSaveNameInteraction::GetSaveNameInteraction(std::string& target)
    : field(max_name_length, target, typable, acceptable),
      target(&target),
      font(get_font("VeraSeBd.ttf", 16)) {}

void GetSaveNameInteraction::draw(int x, int y) {
  font->draw_text(x, y, "Please name your game:", prompt_colour);
  field.draw(x, y + field_offset);
}

int GetSaveNameInteraction::step() {
  // A result already set by key_event is kept, so the check below sees it too.
  if (result == 0) result = field.step();
  *target = field.text;
  // Any answer but entry 0 sets the result back to 0, and editing goes on.
  if (result > 0 && game::save_exists(field.text) && run_pulldown_choice_menu({"Replace old game", "Cancel"}, 0) != 0)
    result = 0;
  return result;
}

void GetSaveNameInteraction::key_event(int character, int keycode) {
  if (result == 0) result = field.key_event(character, keycode);
}

namespace game {

int run_save_name_window() {
  // The window edits save_name directly, so cancelling does not restore the earlier name.
  GetSaveNameInteraction window(current().save_name);
  return run_window(window, GetSaveNameInteraction::width, GetSaveNameInteraction::height);
}

}  // namespace game
}  // namespace corvane::vantrel
