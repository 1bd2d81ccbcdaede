// The game's version as its resources state it, for the title screen and
// the window title.
#pragma once

#include <cstddef>
#include <string>

#include "util/fs/archive.hpp"

namespace corvane::vantrel {

// More than a window title or the title page's line can show.
inline constexpr std::size_t max_version_text_bytes = 256;

// When `text` is empty: the text of "version.txt" from `resources` without
// its one final line feed. A text that stays empty (an empty file, or one
// holding only a line feed) is read again on the next call. The archive's
// file_not_found passes out. A file of more than max_version_text_bytes is
// read only that far, never decoded whole, and gives its first line within
// them (cut at a character's start).
void load_version_text(fs::archive& resources, std::string& text);

// The text held for the whole run, loaded from resource_archive.
const std::string& version_text();

// The product title, " v" and the version text, built on the first call
// that finds the version.
const std::string& window_title();

}  // namespace corvane::vantrel
