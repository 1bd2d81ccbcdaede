// The game script "game.txt" as a new game reads it: any bytes must give a
// script, its bad definitions logged and skipped, and a block it keeps must
// have a tree.
// fuzz-options: -max_len=8192
#include "fuzz/support/fuzz_support.hpp"
#include "game/world/game_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane::vantrel;
  const game_script script = parse_game_script(corvane::fuzzing::input_bytes(data, size));
  corvane::fuzzing::check(script.new_game.code || script.new_game.local_count == 0,
                          "an empty block has no locals");
  return 0;
}
