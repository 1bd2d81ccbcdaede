// Closes every text box and story box menu of a screen with scripted keys
// once it takes input, and keeps what each one said: its words with one
// blank between them, however the box broke its lines (a story box menu's
// choices after a " |").
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/run_loop.hpp"
#include "game/ui/story_box.hpp"
#include "game/ui/text_box.hpp"
#include "game/ui/window.hpp"
#include "support/menu_answers.hpp"
#include "support/world/world_harness.hpp"

namespace corvane::vantrel::testing {

inline std::string text_of(const formatted_text& text) {
  std::string joined;
  const auto add = [&](char c) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank)
      joined += c;
    else if (!joined.empty() && joined.back() != ' ')
      joined += ' ';
  };
  for (const formatted_text::line& l : text.lines()) {
    for (const formatted_text::run& r : l)
      for (char c : r.text) add(c);
    add('\n');
  }
  if (!joined.empty() && joined.back() == ' ') joined.pop_back();
  return joined;
}

class text_box_answers {
 public:
  explicit text_box_answers(scripted_input& input) : input(input) {
    input.clock.on_frame = [this] { on_frame(); };
  }
  text_box_answers(const text_box_answers&) = delete;
  text_box_answers& operator=(const text_box_answers&) = delete;
  ~text_box_answers() { input.clock.on_frame = nullptr; }

  // Keys for each box to come (Return when none are left); a story box
  // menu is answered once its choices show.
  std::vector<std::vector<int>> answers;
  std::vector<std::string> shown;
  // Runs when a box is first seen, before it is answered.
  std::function<void()> on_box;

 private:
  void on_frame() {
    WindowInteraction* content =
        interaction_stack.empty() ? nullptr : seams::content_taking_input(*interaction_stack.back());
    std::string said;
    if (const formatted_text* text = content ? seams::text_box_text(*content) : nullptr) {
      said = text_of(*text);
    } else if (auto* menu = dynamic_cast<StoryBoxMenu*>(content); menu && menu->state == StoryBox::complete) {
      said = text_of(menu->text) + " |";
      for (const auto& item : menu->choices.items) said += " " + menu_item_label(*item);
    }
    // A box still there once its keys are through is the next one.
    if (said.empty() || input.events.update_now() < busy_until) return;
    shown.push_back(said);
    if (on_box) on_box();
    std::vector<int> keys{SDLK_RETURN};
    if (!answers.empty()) {
      keys = answers.front();
      answers.erase(answers.begin());
    }
    int tick = input.events.update_now() + 2;
    for (int key : keys) {
      input.key(tick, key);
      tick += 4;
    }
    busy_until = tick;
  }

  scripted_input& input;
  int busy_until = 0;
};

}  // namespace corvane::vantrel::testing
