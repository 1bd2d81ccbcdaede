/*
 * Shows one help page at a time with a counter, while step turns pages by changing the index that
 * draw reads.
 */
#include "game/world/help_screen.hpp"

#include <string>

#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

namespace {

constexpr int counter_colour = static_cast<int>(0xffffffffu);
constexpr int counter_top = 448;
// The counter ends at the same column whatever its length: 16 per character.
constexpr int counter_right_column = 39;
constexpr int counter_advance = 16;

}  // namespace

// first_page is used as an index unchecked, so it must lie between 0 and 5.
HelpInteraction::HelpInteraction(int first_page)
    : page_(first_page), pages_(built_in_help_pages()), counter_font(get_font("VeraSeBd.ttf", 16)) {}

void HelpInteraction::draw() {
  draw_window_frame(8, 8, 624, 464, 0);
  pages_[page_].draw();
  const std::string counter = "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages_.size());
  // "Page 1 of 6" has 11 characters, so it starts at (39 - 11) * 16 = 448 and ends at 624.
  counter_font->draw_text((counter_right_column - static_cast<int>(counter.size())) * counter_advance, counter_top,
                          counter, counter_colour);
}

int HelpInteraction::step() {
  if (Input::pressed(action_menu)) closing = true;
  // Waiting for the release keeps this key press from still being held when the help ends.
  if (closing && !Input::held(action_menu)) return 1;
  const int count = static_cast<int>(pages_.size());
  // Adding count before the subtraction keeps the sum from going negative: page 0 gives (0 + 6 -
  // 1) % 6 = 5.
  if (Input::pressed(action_up) || Input::pressed(action_left)) page_ = (page_ + count - 1) % count;
  if (Input::pressed(action_right) || Input::pressed(action_down)) page_ = (page_ + 1) % count;
  return 0;
}

void show_help(int first_page) {
  HelpInteraction help(first_page);
  run_interaction(help);
}

}  // namespace corvane::vantrel
