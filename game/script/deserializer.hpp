// Reads the game-state stream that serializer writes. Every failure throws
// deserializer::error with one of a few fixed texts; the reader checks every
// length and count against the bytes left before it allocates anything, and
// containers grow with the elements actually read rather than with what a
// count claims, so a broken or hostile stream cannot make it allocate more
// than a small multiple of the input's size (counts nested inside counts
// included) or recurse without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/script/object.hpp"

namespace corvane::vantrel {

class value;

class deserializer {
 public:
  class error : public std::exception {
   public:
    explicit error(const char* message) noexcept : message(message) {}
    const char* what() const noexcept override { return message; }

    const char* message;  // one of the fixed texts below, never freed
  };

  // The fixed texts of error.
  static constexpr const char* past_end = "deserialization past end of stream";
  static constexpr const char* missing_header = "missing serialization header";
  static constexpr const char* illegal_version = "illegal serialization version";
  static constexpr const char* id_mismatch = "serialization id mismatch";
  static constexpr const char* illegal_object_code = "illegal object code";
  static constexpr const char* invalid_class_id = "invalid class id";
  static constexpr const char* incorrect_type = "deserialized object has incorrect type";
  static constexpr const char* nesting_too_deep = "deserialization nesting too deep";
  // For the savegame classes' own checks: a field that indexes a table lies
  // outside it.
  static constexpr const char* value_out_of_range = "deserialized value out of range";

  // Reads and checks the header: magic, a version of at most 20, then id.
  // data must stay alive and unchanged while the reader lives.
  deserializer(const std::string& data, const std::string& id);
  deserializer(const deserializer&) = delete;
  deserializer& operator=(const deserializer&) = delete;

  // The stream's version: a field added in version v is read only when this
  // is v or more.
  std::uint32_t version() const { return version_; }

  unsigned char read_byte();
  void read_char(char& c);
  // Any non-zero byte is true.
  void read_bool(bool& b);
  void read_bytes(char* dst, int n);
  // One routine for every 32-bit integer, signed or not: groups past the
  // fifth add nothing.
  void read_int(int& i);
  void read_int(unsigned& u);
  // read_int, failing with value_out_of_range outside [low, high].
  void read_int_in(int& i, int low, int high);
  // The low 16 bits of the same reading.
  void read_int16(short& s);
  void read_int16(unsigned short& s);
  // A count or a length: read signed, then refused as past the end when,
  // taken unsigned (so negative ones too), it exceeds the bytes left.
  std::size_t read_count();
  // read_count, then read_element called that many times. The one way a
  // container is filled from a count: storage follows the elements read,
  // each of which takes at least a byte, so a count that lies costs nothing
  // before the stream runs out, however deep the containers nest.
  template <typename ReadElement>
  void read_each(ReadElement&& read_element);
  // read_each, first giving `reserve` the count to make room for while the
  // counts given room so far add up to no more than the stream's bytes, as
  // they always do where the counts hold (each element takes a byte of its
  // own). Past that the elements grow as they are read: counts that lie,
  // nested, get room for one element per byte of input in all.
  template <typename Reserve, typename ReadElement>
  void read_each_reserving(Reserve&& reserve, ReadElement&& read_element);
  void read_string(std::string& s);

  // Null, an object read before, or a new one built by its class's factory.
  object_ptr read_object();
  // An object, or for the null reference the integer that follows.
  void read_value(value& v);
  // Reads a class name and returns the object its registered factory builds;
  // an unregistered name is logged "Invalid class id: '<name>'" and refused.
  object_ptr create_object();
  // Makes p the object being read: the newest entry of the objects read.
  // The factories call it before reading any field.
  void set_current_object(const object_ptr& p);

  // Null or an object of the handle's class (an entity); h is replaced.
  template <typename Handle>
  void read_entity_ref(Handle& h);
  // The container is emptied, then holds the count's entity references.
  template <typename Container>
  void read_entity_list(Container& list);
  // The vector is emptied, then holds the count's new records, each built
  // by its class's constructor from the reader and held by a new shared
  // handle (std:: or boost::shared_ptr).
  template <typename Handle>
  void read_shared_vector(std::vector<Handle>& records);
  void read_string_vector(std::vector<std::string>& strings);
  // The set and map readers clear their target first and take a count of 0
  // or less as empty. A repeated pair is kept once; a repeated name keeps
  // its first entry.
  void read_pair_set(std::set<std::pair<int, int>>& pairs);
  void read_name_set_map(std::map<std::string, std::set<int>>& map);
  void read_name_int_map(std::map<std::string, int>& map);

  [[noreturn]] void fail(const char* message) const;

  // Every object introduced so far, in order; null entries included.
  const std::vector<object_ptr>& objects_read() const { return objects_read_; }

 private:
  std::uint32_t read_uint32();
  std::size_t bytes_left() const { return data_->size() - position_; }

  const std::string* data_;
  std::size_t position_ = 0;  // the next byte to read; never beyond the end
  std::uint32_t version_ = 0;
  // Every object introduced, in order: entry k-1 is number k. Each holds a
  // reference until the reader is destroyed, so a back reference never
  // points at a freed object; an entry is null while its object's class
  // name is read, and stays null when no object came of it.
  std::vector<object_ptr> objects_read_;
  // New objects currently being read inside one another.
  int nesting_ = 0;
  // The elements read_each_reserving has given room for so far.
  std::size_t elements_with_room_ = 0;
};

template <typename Handle>
void deserializer::read_entity_ref(Handle& h) {
  object_ptr read = read_object();
  using entity_type = typename Handle::element_type;
  auto* entity = dynamic_cast<entity_type*>(read.get());
  if (read && !entity) fail(incorrect_type);
  h = Handle(entity);
}

template <typename ReadElement>
void deserializer::read_each(ReadElement&& read_element) {
  for (std::size_t n = read_count(); n > 0; --n) read_element();
}

template <typename Reserve, typename ReadElement>
void deserializer::read_each_reserving(Reserve&& reserve, ReadElement&& read_element) {
  std::size_t n = read_count();
  if (n <= data_->size() - elements_with_room_) {
    elements_with_room_ += n;
    reserve(n);
  }
  for (; n > 0; --n) read_element();
}

template <typename Container>
void deserializer::read_entity_list(Container& list) {
  list.clear();
  read_each([&] {
    typename Container::value_type h;
    read_entity_ref(h);
    list.push_back(std::move(h));
  });
}

template <typename Handle>
void deserializer::read_shared_vector(std::vector<Handle>& records) {
  records.clear();
  read_each([&] { records.push_back(Handle(new typename Handle::element_type(*this))); });
}

}  // namespace corvane::vantrel
