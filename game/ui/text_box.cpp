/*
 * Shows a plain text in one of two window styles. Both entry points build the same content and
 * differ just in the runner they hand to show.
 */
#include "game/ui/text_box.hpp"

#include "game/ui/box_text.hpp"
#include "game/ui/input.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

namespace {

constexpr int text_colour = static_cast<int>(0xffc000ffu);

class TextBoxInteraction : public WindowInteraction {
 public:
  explicit TextBoxInteraction(const std::string& text) : text(layout_box_text(text)) {}

  void draw(int x, int y) override { text.draw(x, y, text_colour, -1); }
  int step() override { return Input::pressed(action_any) ? 1 : 0; }

  const formatted_text text;
};

// The content lives on this stack frame, so a runner must not keep it after returning.
void show(const std::string& text, window_runner runner) {
  TextBoxInteraction box(text);
  runner(box, box.text.width(), box.text.height());
}

}  // namespace

void show_text_box(const std::string& text) { show(text, run_window); }

void show_pulldown_text_box(const std::string& text) { show(text, run_pulldown_window); }

namespace seams {
const formatted_text* text_box_text(const WindowInteraction& content) {
  // The class is local to this source, so the cast has to happen here.
  const auto* box = dynamic_cast<const TextBoxInteraction*>(&content);
  return box ? &box->text : nullptr;
}
}  // namespace seams

}  // namespace corvane::vantrel
