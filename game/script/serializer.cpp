/*
 * Appends the game-state stream to a string the caller owns, beginning with the header that the
 * constructor writes. Objects are written recursively: write_object hands this same writer to the
 * object's serialize, so the object numbers, the nesting depth and the logged flag hold for the
 * whole stream. Bytes appended before a failure stay in the string, which then holds only part of
 * a stream.
 */
#include "game/script/serializer.hpp"

#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "game/script/class_registration.hpp"
#include "game/script/value.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

serializer::serializer(std::string& out, const std::string& id) : out_(&out) {
  out.assign(stream_magic, stream_magic_size);
  // Four bytes, most significant first and not LEB128: version 20 becomes 00 00 00 14.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(stream_version >> shift & 0xFF));
  write_string(id);
}

serializer& serializer::write_byte(char byte) {
  out_->push_back(byte);
  return *this;
}

serializer& serializer::write_bytes(const char* data, std::size_t size) {
  out_->append(data, size);
  return *this;
}

template <typename Signed>
serializer& serializer::write_signed(Signed v) {
  static_assert(std::is_signed_v<Signed>);
  // >> of a negative value is arithmetic (guaranteed since C++20).
  while (v < -64 || v > 63) {
    // Seven low bits with the continuation bit set. 100 gives E4 and then 00: alone, 64 would have
    // its bit 0x40 set, which signed LEB128 reads as a minus sign.
    out_->push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out_->push_back(static_cast<char>(v & 0x7F));
  return *this;
}

template <typename Unsigned>
serializer& serializer::write_unsigned(Unsigned u) {
  static_assert(std::is_unsigned_v<Unsigned>);
  while (u >= 64) {
    out_->push_back(static_cast<char>((u & 0x7F) | 0x80));
    u >>= 7;
  }
  out_->push_back(static_cast<char>(u));
  return *this;
}

serializer& serializer::write_int(int v) { return write_signed(v); }
serializer& serializer::write_int16(std::int16_t v) { return write_signed(static_cast<int>(v)); }
serializer& serializer::write_int64(std::int64_t v) { return write_signed(v); }
serializer& serializer::write_uint(unsigned v) { return write_unsigned(v); }
serializer& serializer::write_uint16(std::uint16_t v) { return write_unsigned(static_cast<unsigned>(v)); }
serializer& serializer::write_uint64(std::uint64_t v) { return write_unsigned(v); }

serializer& serializer::write_string(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw serialization_failed("serialization value too large");
  write_unsigned(text.size());
  out_->append(text);
  return *this;
}

void serializer::write_object(const object_ptr& p) {
  if (!p) {
    write_uint(0);
    return;
  }
  // The number is entered before the contents are written, so an object that reaches itself again
  // finds its number and ends the cycle there. The first object gets 1, since 0 stands for null.
  const auto [found, added] = numbers_.try_emplace(p.get(), static_cast<int>(objects_written_.size()) + 1);
  write_uint(static_cast<unsigned>(found->second));
  if (!added) return;
  objects_written_.push_back(p);
  try {
    // Tested inside the try so that this refusal is logged as well. With 1000 objects open, the
    // next new one is refused after its number has been written.
    if (nesting_ == max_object_nesting) throw serialization_failed("serialization nesting too deep");
    const stream_nesting_level level(nesting_);
    p->serialize(*this);
  } catch (...) {
    // The exchange sets the flag and yields its old value, so just the first handler reached logs;
    // outer ones see true and rethrow.
    if (!std::exchange(failure_logged_, true)) error_log("Error occurred while serializing object %s", p->class_text());
    throw;
  }
}

void serializer::write_value(const value& v) {
  try {
    write_object(v.object_ref());
    if (!v.object_ref()) write_int(v.to_int());
  } catch (...) {
    if (!std::exchange(failure_logged_, true)) {
      const object_ptr& held = v.object_ref();
      error_log("Error occurred while serializing value %s", held ? held->class_text() : v.to_string());
    }
    throw;
  }
}

void serializer::write_class_name(const object* obj) { write_string(registered_class_name(typeid(*obj))); }

}  // namespace corvane::vantrel
