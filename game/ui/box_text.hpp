// How text boxes and story boxes lay out their text.
#pragma once

#include <string>

#include "game/ui/font_cache.hpp"
#include "game/ui/formatted_text.hpp"

namespace corvane::vantrel {

inline constexpr int box_text_width = 512;

// In "VeraSeBd.ttf" 16.
inline formatted_text layout_box_text(const std::string& text, int max_width = box_text_width) {
  return formatted_text(text, max_width, get_font("VeraSeBd.ttf", 16));
}

}  // namespace corvane::vantrel
