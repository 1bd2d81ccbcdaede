// Text as the fonts' 8-bit character set can take it.
#pragma once

#include <string>

namespace corvane::vantrel {

// Every lower-case "o" followed by U+0308 COMBINING DIAERESIS becomes the
// precomposed U+00F6, which the fonts have a glyph for; the upper-case O
// stays decomposed.
std::string precompose_o_diaeresis(std::string text);

}  // namespace corvane::vantrel
