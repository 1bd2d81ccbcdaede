// The heroine's record in the game-state stream, as a saved game holds it:
// the stream's header and one object. A broken record must be refused with
// an exception; one read whole holds only values her tables can index.
// fuzz-options: -max_len=512
#include "fuzz/support/record_reading.hpp"
#include "game/actors/player.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::vantrel;
  fuzzing::read_record(data, size, [](const object_ptr& read) {
    if (const auto* p = dynamic_cast<const Player*>(read.get())) {
      fuzzing::check(p->pose >= 0 && p->pose < player_pose::count, "pose in range");
      fuzzing::check(p->aim >= 0 && p->aim <= player_aim::into_door, "aim in range");
      fuzzing::check(p->spell >= 0 && p->spell <= spell_kind::shadow, "spell in range");
      fuzzing::check(p->facing == 2 || p->facing == 6, "facing right or left");
      fuzzing::check(p->appearance().size() >= 1, "a body to draw");
    }
  });
  return 0;
}
