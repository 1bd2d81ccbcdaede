// The data files of types, as the game reads them on first use: the input
// is read both as "missiles.txt" and as "particles.txt". No tile set is
// mounted, so every default missile size comes from a picture that cannot
// be had.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "game/actors/missile_data.hpp"
#include "game/actors/particle_types.hpp"
#include "game/ui/tile_set.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

void check_missiles(const missile_data& table) {
  fuzzing::check(table.indices.size() == table.types.size(), "a missile name without its one index");
  for (const auto& [name, index] : table.indices) {
    fuzzing::check(index >= 0 && index < static_cast<int>(table.types.size()), "a missile index off the table");
    const missile_type& t = table.types[index];
    fuzzing::check(t.name == name, "a missile index naming another type");
    fuzzing::check(t.width >= 1 && t.height >= 1, "a missile box without size");
    fuzzing::check(t.hot_spot_x == t.width / 2 && t.hot_spot_y == t.height / 2, "a missile hot spot off centre");
  }
}

void check_particles(const particle_types& table) {
  for (const auto& [name, t] : table.types) {
    fuzzing::check(t.name == name, "a particle type under another name");
    fuzzing::check(&table.find(name) == &t, "a particle type not found by its name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] { check_missiles(missile_data(text)); });
  fuzzing::expect_refusal_or_success([&] { check_particles(particle_types(text)); });
  // Each input may name tile sets of its own; none is kept.
  clear_tileset_cache();
  return 0;
}
