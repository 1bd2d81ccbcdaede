// A map's minimap as the game loads it: the room list, a NUL byte, then the
// picture's bytes; both colourings must be of the picture's size and every
// room made must lie inside the picture.
// fuzz-options: -max_len=16384
#include <algorithm>

#include "fuzz/support/fuzz_support.hpp"
#include "game/world/minimap_image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::vantrel;
  const std::string bytes = fuzzing::input_bytes(data, size);
  const std::size_t split = std::min(bytes.find('\0'), bytes.size());
  const std::string room_list = bytes.substr(0, split);
  const std::string picture = split < bytes.size() ? bytes.substr(split + 1) : std::string();
  fuzzing::expect_refusal_or_success([&] {
    const minimap_image image = decode_minimap_image("fuzz", picture, room_list);
    fuzzing::check(image.normal.size() == quorvellis::vector2<int>{image.width, image.height} &&
                       image.highlighted.size() == image.normal.size(),
                   "a colouring not of the picture's size");
    for (const minimap_room& room : image.rooms) {
      if (room.width == 0 && room.height == 0) continue;
      fuzzing::check(room.x >= 0 && room.y >= 0 && room.width > 0 && room.height > 0 &&
                         room.x + room.width <= image.width && room.y + room.height <= image.height,
                     "a room outside its picture");
    }
  });
  return 0;
}
