// Plain text boxes: a text in a window until any action is pressed.
#pragma once

#include <string>

#include "game/ui/formatted_text.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

// Centred.
void show_text_box(const std::string& text);
// Slides down, and back up once closed.
void show_pulldown_text_box(const std::string& text);

namespace seams {
// Tests only: the text of a text box's window content; null for any other
// content.
const formatted_text* text_box_text(const WindowInteraction& content);
}  // namespace seams

}  // namespace corvane::vantrel
