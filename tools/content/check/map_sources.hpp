// A map's text source, the map tool's input, read for the places a mistake
// in the built map goes back to: its tile set line and its legend's codes.
#pragma once

#include <optional>
#include <string>

#include "tools/content/map_text.hpp"

namespace corvane::content {

struct map_source {
  std::string path;  // the folder as given, then "/NAME.map"
  map_text_places places;
};

// The source of the map `name` in `folder`; empty when the folder lacks it.
std::optional<map_source> read_map_source(const std::string& folder, const std::string& name);

}  // namespace corvane::content
