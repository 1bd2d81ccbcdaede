/*
 * Runs a piece of content as a framed, modal window and returns its result. Both run functions
 * wrap the caller's content in an interaction on the stack and hand it to run_interaction, which
 * drives its draw and step. The centred window passes steps straight on, while the pulldown puts a
 * slide before and after the content's own run.
 */
#include "game/ui/window.hpp"

#include "game/ui/interaction.hpp"
#include "game/ui/run_loop.hpp"

namespace corvane::vantrel {

namespace {

constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr int slide_speed = 8;

// Centring truncates toward zero.
int centred(int screen, int size) { return (screen - size) / 2; }

class WindowInteractionImpl : public Interaction {
 public:
  WindowInteractionImpl(WindowInteraction& content, int width, int height, int y)
      : content(content), width(width), height(height), x(centred(screen_width, width)), y(y) {}

  void key_event(int character, int keycode) override { content.key_event(character, keycode); }
  void draw() override {
    // The order matters: the frame fills the content rectangle with black, so it must cover the
    // screen beneath but come before the content.
    draw_interaction_beneath(*this);
    draw_window_frame(x, y, width, height, content.frame_style);
    content.draw(x, y);
  }
  int step() override { return content.step(); }
  virtual bool takes_input() const { return true; }
  WindowInteraction& shown() const { return content; }

 protected:
  WindowInteraction& content;
  const int width, height;
  // The content's top-left corner on the screen.
  const int x;
  int y;
};

class PulldownInteractionImpl : public WindowInteractionImpl {
 public:
  // Starting at -height puts the content's bottom edge on the top of the screen.
  PulldownInteractionImpl(WindowInteraction& content, int width, int height)
      : WindowInteractionImpl(content, width, height, -height),
        start_y(-height),
        target_y(centred(screen_height, height)) {}

  // The content is not stepped while sliding; y may come to rest up to 7
  // pixels below target_y.
  int step() override {
    // For height 100, y runs from -100 toward 190 in steps of 8 and stops at 196 after 37 moves.
    // One more step switches to running, and the content gets its first step on the one after.
    switch (state) {
      case sliding_in:
        if (y < target_y)
          y += slide_speed;
        else
          state = running;
        return 0;
      case running:
        result = content.step();
        // The result is held back while 0 is returned, because a non-zero step would close the
        // window before it has slid out.
        if (result != 0) state = sliding_out;
        return 0;
      case sliding_out:
        // Sliding out retraces the same 8-pixel steps, so y lands exactly on start_y; only the
        // step after that returns the result.
        if (y <= start_y) return result;
        y -= slide_speed;
        return 0;
    }
    return 0;
  }
  bool takes_input() const override { return state == running; }

 private:
  // In this order, never back.
  enum pulldown_state { sliding_in, running, sliding_out };

  const int start_y, target_y;
  pulldown_state state = sliding_in;
  // 0 until the content has finished.
  int result = 0;
};

}  // namespace

void WindowInteraction::key_event(int, int) {}

namespace seams {
WindowInteraction* content_taking_input(Interaction& interaction) {
  // The cast gives null for an interaction that is no window, and takes_input is virtual, so a
  // pulldown answers by its state.
  const auto* window = dynamic_cast<const WindowInteractionImpl*>(&interaction);
  return window && window->takes_input() ? &window->shown() : nullptr;
}
}  // namespace seams

int run_window(WindowInteraction& content, int width, int height) {
  WindowInteractionImpl window(content, width, height, centred(screen_height, height));
  return run_interaction(window);
}

int run_pulldown_window(WindowInteraction& content, int width, int height) {
  PulldownInteractionImpl window(content, width, height);
  return run_interaction(window);
}

}  // namespace corvane::vantrel
