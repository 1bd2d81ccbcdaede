/*
 * Story boxes work as a state machine advanced by one step per tick: typing reveals the text,
 * complete waits for the player, the timer or a choice, and closing holds on until the keys are
 * released before step gives its result. The menu shares the typing tick and the state with the
 * plain box but handles complete and closing itself. Both take their size from the text laid out
 * in the constructor, so it is known before the window runs.
 */
#include "game/ui/story_box.hpp"

#include <algorithm>

#include "game/ui/box_text.hpp"
#include "game/ui/input.hpp"
#include "game/ui/input_taps.hpp"

namespace corvane::vantrel {

namespace {

constexpr int story_colour = static_cast<int>(0xffff00ffu);
// Ticks the complete text stays up: 2 per character plus this.
constexpr int auto_close_base_ticks = 128;

int tile_width(const Tile* picture) { return picture ? picture->set().tile_width() : 0; }
int tile_height(const Tile* picture) { return picture ? picture->set().tile_height() : 0; }

}  // namespace

// The text is wrapped to what the picture leaves of box_text_width. In the body, this->text is the
// laid-out member, while text alone is the raw parameter.
StoryBox::StoryBox(const std::string& text, int colour, bool auto_close, const Tile* picture)
    : text(layout_box_text(colour_quotes(text, colour), box_text_width - tile_width(picture))), picture(picture) {
  frame_style = auto_close ? 1 : 0;
  width = this->text.width() + tile_width(picture);
  height = std::max(this->text.height(), tile_height(picture));
}

int StoryBox::picture_width() const { return tile_width(picture); }

void StoryBox::draw(int x, int y) {
  if (picture) {
    picture->draw(x, y, 0, 0, 255);
    x += picture_width();
  }
  // -1 asks for the whole text. revealed can't be passed once typing is over, as it then counts
  // ticks.
  text.draw(x, y, story_colour, state == typing ? revealed : -1);
}

void StoryBox::type() {
  if (held_or_tapped(action_menu)) {
    skipped = true;
    state = closing;
    return;
  }
  // Fire completes the text at once but still goes through the release check below, so the state
  // stays typing until the keys are up.
  if (held_or_tapped(action_fire)) {
    revealed = text.character_count();
  } else if (revealed < text.character_count()) {
    if (++revealed < text.character_count()) return;
  }
  // Complete, but a key still held (the one that finished the text, say)
  // keeps the box here, so it does not also close it.
  if (!Input::held(action_any)) {
    state = complete;
    revealed = 0;
  }
}

int StoryBox::step() {
  switch (state) {
    case typing: type(); return 0;
    case complete:
      if (held_or_tapped(action_menu)) {
        skipped = true;
        state = closing;
      }
      // With 40 characters the box closes on tick 208 (2 * 40 + 128). The equality is met because
      // revealed restarts at 0 and grows by one per tick.
      if (frame_style != 0 && ++revealed == 2 * text.character_count() + auto_close_base_ticks) state = closing;
      if (Input::pressed(action_any)) state = closing;
      return 0;
    case closing:
      if (Input::held(action_any)) return 0;
      return skipped ? skipped_by_menu : closed;
  }
  return 0;
}

StoryBoxMenu::StoryBoxMenu(const std::string& text, const std::vector<std::string>& choices, int colour,
                           const Tile* picture)
    : StoryBox(text, colour, false, picture), choices(choices, 0) {
  height += this->choices.height();
  width = std::max(width, this->choices.width());
}

void StoryBoxMenu::draw(int x, int y) {
  StoryBox::draw(x, y);
  if (state != typing) choices.draw(x, y + text.height());
}

int StoryBoxMenu::step() {
  switch (state) {
    case typing: type(); return 0;
    case complete: {
      const int r = choices.step();
      // Any other non-zero answer leaves result at -1, as does a skip while typing.
      if (r == 1) result = choices.selected + 1;
      if (r != 0) state = closing;
      return 0;
    }
    case closing: return Input::held(action_any) ? 0 : result;
  }
  return 0;
}

bool show_story_box(const std::string& text, int colour, bool auto_close, const Tile* picture) {
  StoryBox box(text, colour, auto_close, picture);
  return run_window(box, box.width, box.height) == StoryBox::closed;
}

int run_story_box_menu(const std::string& text, const std::vector<std::string>& choices, int colour,
                       const Tile* picture) {
  StoryBoxMenu menu(text, choices, colour, picture);
  return run_window(menu, menu.width, menu.height);
}

}  // namespace corvane::vantrel
