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
#include "game/script/list_object.hpp"

namespace corvane::fuzzing {

// A stream may make lists hold themselves or each other, which counting
// never frees: emptying every list the reader introduced, read whole or
// not, breaks such cycles.
inline void empty_lists_read(const vantrel::deserializer& in) {
  for (const vantrel::object_ptr& read : in.objects_read())
    if (auto* list = dynamic_cast<vantrel::list_object*>(read.get())) list->elements.clear();
}

// Every object the reader introduced then has its reference cycles broken
// before the reader lets it go: the lists are emptied, and release, when
// given, sees the objects for the target's own classes.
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
  if (!in) return;
  empty_lists_read(*in);
  release(in->objects_read());
}

}  // namespace corvane::fuzzing
