/*
 * Keeps the rooms seen as one 32-bit mask per map name and carries them through the game-state
 * stream. The reader takes the fields in the exact order the writer puts them, so the two must
 * change together.
 */
#include "game/world/minimap_state.hpp"

#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"

namespace corvane::vantrel {

void minimap_state::set_room(const std::string& name, int room) {
  current_map = name;
  current_room = room;
  // The mask keeps the shift within 0 to 31 for any room number: room 33 sets bit 1.
  if (room >= 0 && !name.empty()) visited[name] |= std::uint32_t{1} << (room & 31);
}

void write_minimap_state(serializer& out, const minimap_state& state) {
  out.write_uint(static_cast<unsigned>(state.visited.size()));
  for (const auto& [name, bits] : state.visited) out.write_string(name).write_uint(bits);
  out.write_string(state.current_map).write_int(state.current_room);
}

void read_minimap_state(deserializer& in, minimap_state& state) {
  state.visited.clear();
  // Like the stream's set and map readers: a count of 0 or less is empty.
  int count = 0;
  in.read_int(count);
  for (; count > 0; --count) {
    std::string name;
    unsigned bits = 0;
    in.read_string(name);
    in.read_int(bits);
    state.visited.emplace(std::move(name), bits);
  }
  in.read_string(state.current_map);
  in.read_int(state.current_room);
}

}  // namespace corvane::vantrel
