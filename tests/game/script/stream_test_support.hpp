// Byte builders and savegame test classes shared by the game-state stream
// tests.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/object.hpp"
#include "game/script/serializer.hpp"

namespace corvane::vantrel::testing {

inline std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

// What serializer(out, id) alone writes.
inline std::string header(const std::string& id = "savegame") {
  return std::string("ilvars_doziz") + bytes({0, 0, 0, 0x14}) + static_cast<char>(id.size()) + id;
}

// The bytes that `write` appends after the header.
inline std::string written(const std::function<void(serializer&)>& write) {
  std::string out;
  serializer s(out, "savegame");
  write(s);
  return out.substr(header().size());
}

// A stand-in for the world's entities: a position and one reference.
class test_entity : public object {
 public:
  test_entity() = default;
  test_entity(int x, object_ptr held) : x(x), held(std::move(held)) {}

  void serialize(serializer& out) const override {
    object::serialize(out);
    out.write_int(x);
    out.write_object(held);
  }
  void deserialize(deserializer& in) override {
    object::deserialize(in);
    in.read_int(x);
    held = in.read_object();
  }

  int x = 0;
  object_ptr held;
};

using entity_ptr = boost::intrusive_ptr<test_entity>;

inline const savegame_class<test_entity> test_entity_registration("test_entity");

// No registration: writing one must fail.
class unregistered_object : public object {};

}  // namespace corvane::vantrel::testing
