// The game's data as a modder ships it, read before anyone plays it: every
// script and data table of the resource archive goes through the game's own
// lexer, compiler and readers, and every name a file uses (tile sets, maps,
// sounds, music, items, missiles, monster types, cutscenes, minimaps, rooms
// and the doors' entry points) must be a file or a definition the archive
// holds, and every tile an appearance names must be one its tile set has.
// With the maps' text sources at hand, a map's tile set is looked up
// at its own line, and every code of a map's grid must have a handler in
// each area whose rooms lay the map out.
#pragma once

#include <optional>
#include <string>

namespace corvane::content {

struct content_error {
  std::string file;  // as the archive names it, "areas/caverns.txt"
  int line = 0;
  std::string message;
  // The file is a path of its own (a map's source), not an archive name.
  bool named_in_full = false;
};

// The first fault found in what corvane::vantrel::resource_archive holds,
// empty when there is none. `map_sources` is the folder of the maps' text
// sources ("NAME.map"), empty when there is none. Reads the process's caches
// (areas, levels, monster types), so one run checks one archive.
std::optional<content_error> check_content(const std::string& map_sources);

// "file:line: message".
std::string content_error_text(const content_error& error);

}  // namespace corvane::content
