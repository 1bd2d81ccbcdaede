// Game-state stream: a savegame body read as the game reads it, a few values
// after the header.
// fuzz-options: -max_len=1048576
#include <optional>

#include "fuzz/support/record_reading.hpp"
#include "game/script/value.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::vantrel;
  const std::string stream = fuzzing::input_bytes(data, size);
  // Outside the checked call, so the objects of a refused stream can still
  // be reached below.
  std::optional<deserializer> reader;
  fuzzing::expect_refusal_or_success([&] {
    reader.emplace(stream, "savegame");
    for (int i = 0; i < 4; ++i) {
      value v;
      reader->read_value(v);
      fuzzing::check(v.object_ref() == nullptr || v.object_ref()->ref_count() >= 2, "the reader holds every object");
    }
    std::string text;
    reader->read_string(text);
  });
  if (reader) fuzzing::empty_lists_read(*reader);
  return 0;
}
