// Which rooms of which minimaps the player has seen, and where she is.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace corvane::vantrel {

struct minimap_state {
  // Per map name, bit (room mod 32) for every room visited.
  std::map<std::string, std::uint32_t> visited;
  std::string current_map;  // empty when none
  int current_room = 0;
};

}  // namespace corvane::vantrel
