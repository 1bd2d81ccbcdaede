// A 640 x 480 bitmap that the game screen draws into while it lives. Going,
// it unbinds both drawing contexts, so nothing drawn later lands in a freed
// bitmap.
#pragma once

#include "game/ui/render_contexts.hpp"
#include "quorvellis/bitmap.hpp"

namespace corvane::vantrel::testing {

class bound_screen : public quorvellis::bitmap {
 public:
  bound_screen() : bitmap(640, 480) { screen_context = quorvellis::render_context(*this); }
  ~bound_screen() override {
    screen_context = quorvellis::render_context();
    window_context = quorvellis::render_context();
  }
  // Back to fully transparent, still bound.
  void clear() {
    static_cast<bitmap&>(*this) = bitmap(640, 480);
    screen_context = quorvellis::render_context(*this);
  }
  // The context holds this object's address.
  bound_screen(const bound_screen&) = delete;
  bound_screen& operator=(const bound_screen&) = delete;
};

}  // namespace corvane::vantrel::testing
