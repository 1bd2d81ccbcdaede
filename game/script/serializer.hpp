// Writes the game-state stream: the body of savegames and of the in-memory
// snapshot the game restarts from. Integers are LEB128 groups, strings are a
// length and their bytes, and objects form a graph in which each object is
// written once and referred to by its number afterwards.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/script/object.hpp"
#include "game/script/stream_nesting.hpp"

namespace corvane::vantrel {

class value;

// A stream the writer cannot write: objects nested too deep, or a string
// too long for the reader's length. what() is the reason, one line.
class serialization_failed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The header every stream starts with, and the version this program writes.
inline constexpr char stream_magic[] = "ilvars_doziz";
inline constexpr std::size_t stream_magic_size = sizeof stream_magic - 1;
inline constexpr std::uint32_t stream_version = 20;

class serializer {
 public:
  // Replaces whatever out held with the header: magic, version, then id as a
  // string. out must outlive the writer.
  serializer(std::string& out, const std::string& id);
  serializer(const serializer&) = delete;
  serializer& operator=(const serializer&) = delete;

  // One raw byte; booleans go through it as 0 or 1.
  serializer& write_byte(char byte);
  // The bytes as they are, no length.
  serializer& write_bytes(const char* data, std::size_t size);

  // Signed LEB128: stops once the rest lies in -64..63.
  serializer& write_int(int v);
  serializer& write_int16(std::int16_t v);
  serializer& write_int64(std::int64_t v);
  // Goes on while the rest is 64 or more, so that the signed reader reads
  // every value below 2^31 back unchanged; counts are written this way.
  serializer& write_uint(unsigned v);
  serializer& write_uint16(std::uint16_t v);
  serializer& write_uint64(std::uint64_t v);

  // The length (unsigned), then the bytes. A string longer than the
  // reader's signed 32-bit length throws serialization_failed
  // "serialization value too large" before anything is written.
  serializer& write_string(const std::string& text);

  // 0 for null, the number of an object written before, or a new number
  // followed by the object's serialize. More than max_object_nesting new
  // objects inside one another throw serialization_failed "serialization
  // nesting too deep". A failure is logged once, by the innermost object
  // it passes: "Error occurred while serializing object <class text>" (the
  // class, not the whole text, which for a deep list would be enormous),
  // and rethrown.
  void write_object(const object_ptr& p);
  // The object reference; for an integer value the null reference and the
  // integer. A failure not logged yet is logged "Error occurred while
  // serializing value <class text>"; then it is rethrown.
  void write_value(const value& v);
  // The name the dynamic class of obj is registered under, as a string.
  // Throws std::runtime_error for an unregistered class.
  void write_class_name(const object* obj);

 private:
  template <typename Signed>
  serializer& write_signed(Signed v);
  template <typename Unsigned>
  serializer& write_unsigned(Unsigned u);

  std::string* out_;
  // Every object introduced, in order: entry k-1 is number k. Holding them
  // keeps a numbered object alive, so its address cannot be reused by
  // another object of the same stream.
  std::vector<object_ptr> objects_written_;
  // The number of each object in objects_written_, for the lookup of objects
  // met again.
  std::unordered_map<const object*, int> numbers_;
  // New objects currently being serialized inside one another.
  int nesting_ = 0;
  // A failure was logged: the enclosing writes pass it on silently.
  bool failure_logged_ = false;
};

}  // namespace corvane::vantrel
