// Game-state stream: a savegame body read as the game reads it, a few values
// after the header.
// fuzz-options: -max_len=4096
#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/value.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "tests/support/leak_check_pause.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::vantrel;
  const std::string stream = fuzzing::input_bytes(data, size);
  // A stream may make a list hold itself, which counting never frees.
  const testing::leak_check_pause cycles_may_leak;
  fuzzing::expect_refusal_or_success([&] {
    deserializer reader(stream, "savegame");
    for (int i = 0; i < 4; ++i) {
      value v;
      reader.read_value(v);
      fuzzing::check(v.object_ref() == nullptr || v.object_ref()->ref_count() >= 2, "the reader holds every object");
    }
    std::string text;
    reader.read_string(text);
  });
  return 0;
}
