// A lightning bolt's, a frost particle's or a transfer point's record in the
// game-state stream, as a saved game holds it: the stream's header and one
// object. A broken record must be refused with an exception; a bolt read
// whole has a strength its drawing can use, a shard an alpha to draw with,
// a transfer point a target for every side.
// fuzz-options: -max_len=512
#include "fuzz/support/record_reading.hpp"
#include "game/actors/frost_particle.hpp"
#include "game/actors/lightning.hpp"
#include "game/actors/transfer_point.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::vantrel;
  fuzzing::read_record(
      data, size,
      [](const object_ptr& read) {
        if (const auto* bolt = dynamic_cast<const lightning*>(read.get()))
          fuzzing::check(bolt->strength >= 1 && bolt->strength <= lightning::max_strength, "strength in range");
        if (const auto* shard = dynamic_cast<const frost_particle*>(read.get()))
          fuzzing::check(shard->alpha() >= 0 && shard->alpha() <= 255, "alpha in range");
        if (const auto* point = dynamic_cast<const transfer_point*>(read.get()))
          for (int dir = 0; dir < 8; dir += 2)
            fuzzing::check(&point->exit_for_side(entry_side(dir)) == &point->targets[entry_side(dir)],
                           "a slot per side");
      },
      // A bolt may list itself, or a bolt that lists it.
      [](const std::vector<object_ptr>& objects) {
        for (const object_ptr& obj : objects)
          if (auto* bolt = dynamic_cast<lightning*>(obj.get())) bolt->hit.clear();
      });
  return 0;
}
