// The overland player's, a boat's or a dragon's record in the game-state
// stream, as a saved game holds it: the stream's header and one object. A
// broken record must be refused with an exception; an overland player read
// whole holds only a direction, mode and counter her step and her pictures
// can use.
// fuzz-options: -max_len=256
#include "fuzz/support/record_reading.hpp"
#include "game/actors/overland_player.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::vantrel;
  fuzzing::read_record(data, size, [](const object_ptr& read) {
    if (const auto* p = dynamic_cast<const overland_player*>(read.get())) {
      fuzzing::check(p->dir == 0 || p->dir == 2 || p->dir == 4 || p->dir == 6, "dir one of the four");
      fuzzing::check(p->mode >= 0 && p->mode < overland_mode::count, "mode in range");
      fuzzing::check(p->counter >= 0 && p->counter < overland_player::mount_ticks, "counter in range");
    }
  });
  return 0;
}
