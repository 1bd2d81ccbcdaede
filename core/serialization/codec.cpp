/*
 * Holds the parts of the codec that the binary and text forms share, built on the virtual calls
 * each form implements.
 */
#include "core/serialization/codec.hpp"

#include "core/lexer.hpp"

namespace corvane::serialization_detail {

void encoder::write_bytes(const std::uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) write_byte(bytes[i]);
}

int decoder::read_id_and_version(const qstring& expected_id) {
  const qstring id = read_name();
  if (expected_id.empty()) {
    stream_id_ = id;
  } else if (id != expected_id) {
    fail("serialization id mismatch");
  }
  // Keeps the low 32 bits, so a stored 4294967295 comes back as -1.
  return static_cast<int>(static_cast<std::uint32_t>(read_int()));
}

bool is_field_name_word(const qstring& name) {
  return is_word(name.str());
}

}  // namespace corvane::serialization_detail
