// Plain text boxes: a text in a window until any action is pressed.
#pragma once

#include <string>

namespace corvane::vantrel {

// Centred.
void show_text_box(const std::string& text);
// Slides down, and back up once closed.
void show_pulldown_text_box(const std::string& text);

}  // namespace corvane::vantrel
