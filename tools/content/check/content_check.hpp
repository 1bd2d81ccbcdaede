// The game's data as a modder ships it, read before anyone plays it: every
// script and data table of the resource archive goes through the game's own
// lexer, compiler and readers, and every name a file uses (tile sets, maps,
// sounds, music, items, missiles, monster types, cutscenes, minimaps, rooms
// and the doors' entry points) must be a file or a definition the archive
// holds.
#pragma once

#include <optional>
#include <string>

namespace corvane::content {

struct content_error {
  std::string file;  // as the archive names it, "areas/caverns.txt"
  int line = 0;
  std::string message;
};

// The first fault found in what corvane::vantrel::resource_archive holds,
// empty when there is none. Reads the process's caches (areas, levels,
// monster types), so one run checks one archive.
std::optional<content_error> check_content();

// "file:line: message".
std::string content_error_text(const content_error& error);

}  // namespace corvane::content
