// The frame's object passes and the head-up display's pieces: the life,
// mana and boss bars and the centred overlay message.
#pragma once

#include <string>

#include "game/world/frame_view.hpp"

namespace corvane::vantrel::game {

// Bar kinds: their tiles in "status_bars" are 3k + 3 (left cap), 3k + 4
// (fill) and 3k + 5 (fill of the right end).
inline constexpr int life_bar = 0;
inline constexpr int mana_bar = 1;
inline constexpr int monster_bar = 2;

// Every alive object of the object list, in list order, through
// entity::draw_at. A failure that escapes it is logged "Exception in
// game::draw_objects..." and rethrown.
void draw_objects(const frame_view& view);
// Every speech bubble of the game's list, by index over the list as it is
// while they draw.
void draw_speech_bubbles(const frame_view& view);

// One bar at pixel (x, y), 16 pixels high: the cap, frame segments of up to
// 16 pixels over the length - 15 middle pixels and a 15-pixel end, filled
// over `value` pixels. Right-aligned, it ends length + 17 pixels left of x.
void draw_status_bar(int x, int y, int kind, bool right_aligned, int length, int value);

// The message centred on the screen for that many ticks, laid out in
// "VeraSeBd.ttf" 16 at most 600 pixels wide.
void set_overlay_text(const std::string& text, int ticks);
// Shows a non-empty text for 100 ticks unless it was the last one asked
// for; remembers it either way.
void show_overlay_text_if_new(const std::string& text);

}  // namespace corvane::vantrel::game
