// What the object writer and reader share: objects that live outside the
// stream (process-wide singletons and the like), written by name and found
// again by name when read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/gc_handle.hpp"

namespace corvane {

// A fixed block of 3 × 4 bytes, stored as twelve unsigned integers in
// memory order.
using byte_grid = std::array<std::array<std::uint8_t, 4>, 3>;

// How deeply objects (and translatable texts) may nest in a stream. Each
// level is a nested call on both sides, so the limit keeps a hostile stream
// from exhausting the stack, and the writer keeps to it so that whatever it
// writes can be read back. A level of a chain of small objects takes about
// 450 bytes of stack when read and 150 to 180 when written, in a Debug or a
// ThreadSanitizer build; so this depth stays within two thirds of 1 MiB,
// leaving room for classes with larger reading constructors. AddressSanitizer
// builds take about 1,150 bytes a level when reading (1.7 MiB at this depth),
// which their tests' main-thread stack holds.
inline constexpr int max_serialization_nesting = 1536;

class serialization_context {
 public:
  // Makes `object` known under `name` on both paths: the writer stores it as
  // the name, the reader turns the name back into it.
  void add_static_object(const std::string& name, const gc_handle& object) {
    static_objects_by_name[name] = object;
    static_object_names[object] = name;
  }

 protected:
  serialization_context() = default;
  ~serialization_context() = default;

  std::unordered_map<std::string, gc_handle> static_objects_by_name;
  // Keyed by the identity of the object.
  std::unordered_map<gc_handle, std::string> static_object_names;
};

}  // namespace corvane
