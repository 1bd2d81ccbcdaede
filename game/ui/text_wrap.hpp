// Line splitting by byte count, for text shown without a font's metrics.
#pragma once

#include <string>
#include <vector>

namespace corvane::vantrel {

// Splits text into lines of at most max_characters bytes: at newlines, else
// at the last space that fits (spaces there dropped), else after exactly
// max_characters bytes. An empty text gives one empty line; a final newline
// adds none. A limit of 0 works as 1, which still makes progress.
std::vector<std::string> wrap_text(const std::string& text, unsigned max_characters);

}  // namespace corvane::vantrel
