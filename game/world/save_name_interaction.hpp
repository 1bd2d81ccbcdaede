// The window in which the player names a new game.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "game/ui/font.hpp"
#include "game/ui/text_field.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

// "Please name your game:" over a field of at most 32 characters that takes
// only what a save name may hold and confirms only a valid one.
class GetSaveNameInteraction : public WindowInteraction {
 public:
  static constexpr int width = 528;
  static constexpr int height = 36;
  static constexpr int field_offset = 18;  // below the prompt

  // The field starts from target's text; target follows it every step.
  explicit GetSaveNameInteraction(std::string& target);

  void draw(int x, int y) override;
  // Positive once a name is accepted (after the player agreed to replace an
  // existing save of that name), negative once cancelled, 0 while editing.
  int step() override;
  void key_event(int character, int keycode) override;

  text_field field;
  int result = 0;
  std::string* target;
  boost::shared_ptr<vantrel::font> font;
};

namespace game {

// Runs the window centred over the game state's save_name: positive with a
// name accepted, negative when cancelled.
int run_save_name_window();

}  // namespace game
}  // namespace corvane::vantrel
