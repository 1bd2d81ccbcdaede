// Story boxes: narrative text, with an optional picture at its left, typed
// out one character per tick and closed by the player or, for cutscenes,
// after a while; and the story box menu, a story box followed by choices.
// The window is as tall as the laid-out text (or the picture): no pages.
#pragma once

#include <string>
#include <vector>

#include "game/ui/formatted_text.hpp"
#include "game/ui/menu_list.hpp"
#include "game/ui/tile_set.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

// True when the box was closed normally, false when the player skipped it
// with the menu action. Quotations are drawn in `colour` (0xRRGGBB), the
// rest in yellow. auto_close also selects frame 1 of "border".
bool show_story_box(const std::string& text, int colour, bool auto_close, const Tile* picture);
// The chosen line counted from 1, or -1 when the menu was cancelled or the
// box skipped. Without choices it can only be cancelled.
int run_story_box_menu(const std::string& text, const std::vector<std::string>& choices, int colour,
                       const Tile* picture);

// The window content of show_story_box.
class StoryBox : public WindowInteraction {
 public:
  // In this order; a skip jumps to closing.
  enum box_state { typing, complete, closing };
  // What step returns once closed.
  static constexpr int closed = 1;
  static constexpr int skipped_by_menu = 2;

  // The picture, not owned, must outlive the box.
  StoryBox(const std::string& text, int colour, bool auto_close, const Tile* picture);

  void draw(int x, int y) override;
  int step() override;

  // The window's size: the text's, widened by the picture's column and at
  // least the picture's height.
  int width, height;
  const formatted_text text;
  // The characters shown while typing; once complete, the ticks counted
  // towards the auto-close.
  int revealed = 0;
  box_state state = typing;
  bool skipped = false;
  const Tile* const picture;

 protected:
  // One tick of the typing state.
  void type();
  int picture_width() const;
};

// The window content of run_story_box_menu: never closes by itself.
class StoryBoxMenu : public StoryBox {
 public:
  StoryBoxMenu(const std::string& text, const std::vector<std::string>& choices, int colour, const Tile* picture);

  // The choices under the text once it is complete, from the box's left
  // edge (under the picture's column).
  void draw(int x, int y) override;
  int step() override;

  menu_list choices;
  // -1 until a choice is made.
  int result = -1;
};

}  // namespace corvane::vantrel
