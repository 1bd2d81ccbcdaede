// The record targets' common part: one object read from a game-state
// stream as a saved game holds it (the header, then the object), refused
// with an exception or handed whole to the target's checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/support/fuzz_support.hpp"
#include "game/script/deserializer.hpp"

namespace corvane::fuzzing {

// release, when given, then sees every object the reader introduced, read
// whole or not, before the reader lets them go: the place to break the
// reference cycles a stream can make, which counting never frees.
template <class Check, class Release = void (*)(const std::vector<vantrel::object_ptr>&)>
void read_record(const std::uint8_t* data, std::size_t size, Check&& check_read,
                 Release&& release = [](const std::vector<vantrel::object_ptr>&) {}) {
  const std::string stream = input_bytes(data, size);
  // Outside the checked call, so the objects of a refused stream can still
  // be reached.
  std::optional<vantrel::deserializer> in;
  expect_refusal_or_success([&] {
    in.emplace(stream, "savegame");
    const vantrel::object_ptr read = in->read_object();
    check_read(read);
  });
  if (in) release(in->objects_read());
}

}  // namespace corvane::fuzzing
