/*
 * Decodes the stream front to back, each read moving position_ past the bytes it used. A new
 * object gets its number first, then its class name selects a factory, which publishes the object
 * through set_current_object and reads its fields, possibly reading further objects on the way.
 * Later references are answered from the list of objects introduced, so the order of entries must
 * match the order in which the stream introduces them.
 */
#include "game/script/deserializer.hpp"

#include <stdexcept>

#include "game/script/class_registration.hpp"
#include "game/script/serializer.hpp"
#include "game/script/stream_nesting.hpp"
#include "game/script/value.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

deserializer::deserializer(const std::string& data, const std::string& id) : data_(&data) {
  if (bytes_left() < stream_magic_size) fail(past_end);
  if (data.compare(0, stream_magic_size, stream_magic) != 0) fail(missing_header);
  position_ = stream_magic_size;
  // Most significant byte first: the bytes 0, 0, 1, 2 would give 258.
  for (int i = 0; i < 4; ++i) version_ = version_ << 8 | read_byte();
  if (version_ > stream_version) fail(illegal_version);
  std::string stream_id;
  read_string(stream_id);
  if (stream_id != id) fail(id_mismatch);
}

void deserializer::fail(const char* message) const { throw error(message); }

unsigned char deserializer::read_byte() {
  if (position_ == data_->size()) fail(past_end);
  return static_cast<unsigned char>((*data_)[position_++]);
}

void deserializer::read_char(char& c) { c = static_cast<char>(read_byte()); }

void deserializer::read_bool(bool& b) { b = read_byte() != 0; }

void deserializer::read_bytes(char* dst, int n) {
  // Checked as a whole before copying, so a failure leaves dst and position_ untouched. Comparing
  // with the bytes left avoids a sum that could overflow.
  if (n < 0 || static_cast<std::size_t>(n) > bytes_left()) fail(past_end);
  data_->copy(dst, static_cast<std::size_t>(n), position_);
  position_ += static_cast<std::size_t>(n);
}

// Each byte carries seven bits, lowest group first, and its top bit says that another follows:
// 0xAC 0x02 gives 44 + (2 << 7) = 300.
std::uint32_t deserializer::read_uint32() {
  std::uint32_t result = 0;
  int shift = 0;
  unsigned char byte = 0;
  do {
    byte = read_byte();
    // Groups past the fifth would shift by 32 or more; they add nothing.
    if (shift < 32) result |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    shift += 7;
  } while (byte & 0x80);
  // Bit 6 of the last byte is the sign: the single byte 0x7F gives 127 with shift 7, and filling
  // the bits above makes it -1. After five groups the shift is 35, where filling is unnecessary
  // and the shift itself undefined.
  if ((byte & 0x40) && shift <= 31) result |= ~std::uint32_t{0} << shift;
  return result;
}

void deserializer::read_int(int& i) { i = static_cast<int>(read_uint32()); }
void deserializer::read_int(unsigned& u) { u = read_uint32(); }

void deserializer::read_int_in(int& i, int low, int high) {
  read_int(i);
  if (i < low || i > high) fail(value_out_of_range);
}
void deserializer::read_int16(short& s) { s = static_cast<short>(read_uint32() & 0xFFFF); }
void deserializer::read_int16(unsigned short& s) { s = static_cast<unsigned short>(read_uint32() & 0xFFFF); }

std::size_t deserializer::read_count() {
  const std::uint32_t count = read_uint32();
  if (count > bytes_left()) fail(past_end);
  return count;
}

void deserializer::read_string(std::string& s) {
  const std::size_t length = read_count();
  s.assign(*data_, position_, length);
  position_ += length;
}

object_ptr deserializer::read_object() {
  int code = 0;
  read_int(code);
  // Counted before the new entry is added: with two objects introduced, codes 1 and 2 refer back,
  // 3 introduces the next and 4 is refused.
  const int introduced = static_cast<int>(objects_read_.size());
  if (code == 0) return nullptr;
  if (code >= 1 && code <= introduced) return objects_read_[static_cast<std::size_t>(code - 1)];
  if (code != introduced + 1) fail(illegal_object_code);
  if (nesting_ == max_object_nesting) fail(nesting_too_deep);
  // The number is taken before the class name is read; the factory's
  // set_current_object fills the entry.
  objects_read_.emplace_back();
  const stream_nesting_level level(nesting_);
  return create_object();
}

void deserializer::read_value(value& v) {
  // The null code doubles as the mark of an integer, so the bytes 0 and 5 read as the number 5.
  const object_ptr read = read_object();
  if (read) {
    v = value(read);
    return;
  }
  int number = 0;
  read_int(number);
  v = value(number);
}

object_ptr deserializer::create_object() {
  std::string class_name;
  read_string(class_name);
  const auto& factories = class_factories();
  const auto found = factories.find(class_name);
  if (found == factories.end()) {
    error_log("Invalid class id: '%s'", class_name);
    fail(invalid_class_id);
  }
  object_ptr made;
  found->second(made, *this);
  return made;
}

void deserializer::set_current_object(const object_ptr& p) {
  if (objects_read_.empty()) throw std::logic_error("set_current_object outside an object read");
  // This is why a factory must call it before reading nested objects: each of those appends an
  // entry of its own, and back() would then be the wrong one.
  objects_read_.back() = p;
}

void deserializer::read_string_vector(std::vector<std::string>& strings) {
  strings.clear();
  read_each([&] { read_string(strings.emplace_back()); });
}

void deserializer::read_pair_set(std::set<std::pair<int, int>>& pairs) {
  pairs.clear();
  int count = 0;
  read_int(count);
  // A count beyond what the stream holds ends in the past-end failure of read_int, with the pairs
  // read so far left in the set.
  for (int i = 0; i < count; ++i) {
    std::pair<int, int> pair;
    read_int(pair.first);
    read_int(pair.second);
    pairs.insert(pair);
  }
}

void deserializer::read_name_set_map(std::map<std::string, std::set<int>>& map) {
  map.clear();
  int count = 0;
  read_int(count);
  for (int i = 0; i < count; ++i) {
    std::string name;
    read_string(name);
    int inner = 0;
    read_int(inner);
    std::set<int> entries;
    for (int j = 0; j < inner; ++j) {
      int n = 0;
      read_int(n);
      entries.insert(n);
    }
    // The set of a repeated name has still been read in full, which keeps the stream position
    // right; emplace then discards it.
    map.emplace(std::move(name), std::move(entries));
  }
}

void deserializer::read_name_int_map(std::map<std::string, int>& map) {
  map.clear();
  int count = 0;
  read_int(count);
  for (int i = 0; i < count; ++i) {
    std::string name;
    read_string(name);
    int n = 0;
    read_int(n);
    // Entries a = 1 and a = 2 leave a at 1, where an assignment would leave 2.
    map.emplace(std::move(name), n);
  }
}

}  // namespace corvane::vantrel
