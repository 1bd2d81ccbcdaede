#include "game/ui/text_field.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/rect_drawing.hpp"

namespace corvane::vantrel {

namespace {

constexpr int accepted_colour = 0x00ffffff;
constexpr int rejected_colour = static_cast<int>(0xff0000ffu);
// A fill colour: opaque white.
constexpr quorvellis::color cursor_colour = 0x00ffffff;
constexpr int glyph_size = 16;
constexpr unsigned blink_ms = 100;

bool insertable(int character, text_field::character_filter filter) {
  return character > 0 && character < 128 && std::isprint(character) && filter(character);
}

}  // namespace

text_field::text_field(int max_length, const std::string& initial_text, character_filter filter, accept_test accept)
    : text(initial_text),
      max_length(max_length),
      cursor(static_cast<int>(initial_text.size())),
      font(get_font("default", glyph_size)),
      filter(filter),
      accept(accept) {}

int text_field::key_event(int character, int keycode) {
  const int length = static_cast<int>(text.size());
  switch (keycode) {
    case SDLK_BACKSPACE:
      if (cursor > 0) text.erase(static_cast<std::size_t>(--cursor), 1);
      return 0;
    case SDLK_DELETE:
      if (cursor < length) text.erase(static_cast<std::size_t>(cursor), 1);
      return 0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return accept(*this) ? 1 : 0;
    case SDLK_ESCAPE: return -1;
    case SDLK_HOME: cursor = 0; return 0;
    case SDLK_END: cursor = length; return 0;
    case SDLK_RIGHT:
      if (cursor < length) ++cursor;
      return 0;
    case SDLK_LEFT:
      if (cursor > 0) --cursor;
      return 0;
    default: break;
  }
  // Only an inserted character moves the cursor: a rejected one or a bare
  // key press would otherwise push it past the text. Past max_length the
  // text is cut back and the cursor stays, so the typed character drops off
  // at the end and the last one in the middle.
  if (!insertable(character, filter)) return 0;
  text.insert(static_cast<std::size_t>(cursor), 1, static_cast<char>(character));
  if (static_cast<int>(text.size()) > max_length) {
    text.resize(static_cast<std::size_t>(std::max(max_length, 0)));
    // Only an initial text longer than max_length leaves the cursor past
    // the cut.
    cursor = std::min(cursor, static_cast<int>(text.size()));
  } else {
    ++cursor;
  }
  return 0;
}

int text_field::step() {
  if (Input::triggered(action_confirm, true) && accept(*this)) return 1;
  return Input::triggered(action_cancel, true) ? -1 : 0;
}

void text_field::draw(int x, int y) {
  font->draw_text(x, y, text, accept(*this) ? accepted_colour : rejected_colour);
  if ((clock_ms() / blink_ms) % 2 == 1) fill_rect(x + glyph_size * cursor, y, glyph_size, glyph_size, cursor_colour);
}

}  // namespace corvane::vantrel
