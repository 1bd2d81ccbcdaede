// Which rooms of which minimaps the player has seen, and where she is.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace corvane::vantrel {

class serializer;
class deserializer;

struct minimap_state {
  // The game script's report of where the player is: room r of map `name`
  // becomes current and, unless r is negative or the name empty, visited.
  void set_room(const std::string& name, int room);
  // The visited rooms of the current map in the top-right corner of the
  // game screen, the current one highlighted. The map's pictures are loaded
  // on its first draw; a map whose files are missing or broken draws
  // nothing, logged on its first draw.
  void draw() const;

  // Per map name, bit (room & 31) for every room visited; rooms 32 apart
  // share a bit.
  std::map<std::string, std::uint32_t> visited;
  std::string current_map;  // empty when none: nothing is drawn
  int current_room = 0;     // negative when none
};

// The state as the game-state stream holds it: the entries of `visited` in
// key order, then the current map and room.
void write_minimap_state(serializer& out, const minimap_state& state);
// Replaces the whole state; a repeated map name keeps its first entry.
void read_minimap_state(deserializer& in, minimap_state& state);

}  // namespace corvane::vantrel
