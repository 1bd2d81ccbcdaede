// A monster type file ("monsters/<type>.txt") as the game reads it: the
// commands, the nested states and the event scripts compiled (never run).
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "game/actors/monster_desc.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

// The top-level description at the end of a chain of parents, each one
// level shallower than the one it encloses.
const MonsterStateDesc* root_of(const MonsterStateDesc* d) {
  while (d->parent) {
    fuzzing::check(d->parent->depth == d->depth - 1, "a description not one deeper than its parent");
    d = d->parent.get();
  }
  fuzzing::check(d->depth == 0, "a top-level description below the top");
  return d;
}

void check_type(const MonsterDesc& type) {
  const MonsterStateDesc* root = nullptr;
  for (const auto& state : type.states) {
    fuzzing::check(state != nullptr, "a state without a description");
    const MonsterStateDesc* r = root_of(state.get());
    fuzzing::check(root == nullptr || r == root, "states of two trees");
    root = r;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::expect_refusal_or_success(
      [&] { check_type(parse_monster_desc(fuzzing::input_bytes(data, size), "monsters/fuzz.txt")); });
  return 0;
}
