/*
 * Owns the two shared drawing contexts and ends each frame by presenting it and wiping the window.
 */
#include "game/ui/render_contexts.hpp"

#include "quorvellis/display.hpp"

namespace corvane::vantrel {

quorvellis::render_context window_context;
quorvellis::render_context screen_context;

quorvellis::render_context screen_context_copy() { return screen_context; }

void present_frame() {
  if (quorvellis::display* d = quorvellis::display::instance()) d->present();
  window_context.fill(0, quorvellis::blend_mode::blend);
}

int display_pixel_scale() {
  const quorvellis::display* d = quorvellis::display::instance();
  // A display that exists but is not open counts as none, so its settings are not read.
  if (!d || !d->is_open()) return 1;
  return static_cast<int>(d->settings().scale);
}

}  // namespace corvane::vantrel
