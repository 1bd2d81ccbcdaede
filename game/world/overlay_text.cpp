/*
 * Sets the game state's overlay message as a unit: the text, its block built with a width limit of
 * 600, and its timer.
 */
#include <boost/make_shared.hpp>

#include "game/ui/font_cache.hpp"
#include "game/ui/formatted_text.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"

namespace corvane::vantrel::game {

namespace {

constexpr int overlay_max_width = 600;
constexpr int new_text_ticks = 100;

}  // namespace

void set_overlay_text(const std::string& text, int ticks) {
  state& s = current();
  s.overlay_text = text;
  s.overlay_block = boost::make_shared<formatted_text>(text, overlay_max_width, get_font("VeraSeBd.ttf", 16));
  s.overlay_timer = ticks;
}

void show_overlay_text_if_new(const std::string& text) {
  state& s = current();
  if (!text.empty() && text != s.last_overlay_text) set_overlay_text(text, new_text_ticks);
  // Remembered even when empty, so calls with "A", "A", "", "A" show it twice, not three times.
  s.last_overlay_text = text;
}

}  // namespace corvane::vantrel::game
