// Game-state stream: a savegame body read as the game reads it, a few values
// after the header.
// fuzz-options: -max_len=4096
#include <optional>

#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/value.hpp"
#include "fuzz/support/fuzz_support.hpp"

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
  // A stream may make lists hold each other, which counting never frees;
  // emptying every list read, read through or not, breaks such cycles.
  if (reader) {
    for (const object_ptr& read : reader->objects_read()) {
      if (auto* list = dynamic_cast<list_object*>(read.get())) list->elements.clear();
    }
  }
  return 0;
}
