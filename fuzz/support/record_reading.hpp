// The record targets' common part: one object read from a game-state
// stream as a saved game holds it (the header, then the object), refused
// with an exception or handed whole to the target's checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_support.hpp"
#include "game/script/deserializer.hpp"

namespace corvane::fuzzing {

template <class Check>
void read_record(const std::uint8_t* data, std::size_t size, Check&& check_read) {
  const std::string stream = input_bytes(data, size);
  expect_refusal_or_success([&] {
    vantrel::deserializer in(stream, "savegame");
    const vantrel::object_ptr read = in.read_object();
    check_read(read);
  });
}

}  // namespace corvane::fuzzing
