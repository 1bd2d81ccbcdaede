// A lightning bolt's, a frost particle's or a transfer point's record in the
// game-state stream, as a saved game holds it: the stream's header and one
// object. A broken record must be refused with an exception; a bolt read
// whole has a strength its drawing can use, a shard an alpha to draw with,
// a transfer point a target for every side.
// fuzz-options: -max_len=512
#include <optional>

#include "fuzz/support/fuzz_support.hpp"
#include "game/actors/frost_particle.hpp"
#include "game/actors/lightning.hpp"
#include "game/actors/transfer_point.hpp"
#include "game/script/deserializer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::vantrel;
  const std::string stream = fuzzing::input_bytes(data, size);
  // Outside the checked call, so the objects of a refused stream can still
  // be reached below.
  std::optional<deserializer> reader;
  fuzzing::expect_refusal_or_success([&] {
    reader.emplace(stream, "savegame");
    const object_ptr read = reader->read_object();
    if (const auto* bolt = dynamic_cast<const lightning*>(read.get()))
      fuzzing::check(bolt->strength >= 1 && bolt->strength <= lightning::max_strength, "strength in range");
    if (const auto* shard = dynamic_cast<const frost_particle*>(read.get()))
      fuzzing::check(shard->alpha() >= 0 && shard->alpha() <= 255, "alpha in range");
    if (const auto* point = dynamic_cast<const transfer_point*>(read.get()))
      for (int dir = 0; dir < 8; dir += 2)
        fuzzing::check(&point->exit_for_side(entry_side(dir)) == &point->targets[entry_side(dir)], "a slot per side");
    fuzzing::check(read == nullptr || dynamic_cast<const entity*>(read.get()) != nullptr, "an object of the world");
  });
  // A bolt may list itself or another bolt that lists it, which counting
  // never frees; emptying every list of hits read breaks such cycles.
  if (reader) {
    for (const object_ptr& read : reader->objects_read())
      if (auto* bolt = dynamic_cast<lightning*>(read.get())) bolt->hit.clear();
  }
  return 0;
}
