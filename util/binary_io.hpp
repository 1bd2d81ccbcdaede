// Little-endian put/get of the values our binary formats are made of. A
// string is a 32-bit length followed by its bytes, with no terminator.
//
// These never throw on their own: a short input leaves the missing bytes of
// an integer or float at zero, an 8-bit read yields the end-of-file value as
// a byte (0xff) and a bool read true. Callers that must notice truncation
// test the stream afterwards.
#pragma once

#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>

namespace corvane {

namespace binary_detail {

template <typename T>
void put_le(std::ostream& os, T value) {
  using U = std::make_unsigned_t<T>;
  const U bits = static_cast<U>(value);
  char bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
  os.write(bytes, sizeof(T));
}

template <typename T>
T get_le(std::istream& is) {
  using U = std::make_unsigned_t<T>;
  unsigned char bytes[sizeof(T)] = {};
  is.read(reinterpret_cast<char*>(bytes), sizeof(T));
  U bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits = static_cast<U>(bits | (U(bytes[i]) << (8 * i)));
  return static_cast<T>(bits);
}

}  // namespace binary_detail

inline void write_binary(std::ostream& os, char value) { os.put(value); }
inline void write_binary(std::ostream& os, signed char value) { os.put(static_cast<char>(value)); }
inline void write_binary(std::ostream& os, unsigned char value) { os.put(static_cast<char>(value)); }
inline void write_binary(std::ostream& os, bool value) { os.put(value ? 1 : 0); }
inline void write_binary(std::ostream& os, std::int16_t value) { binary_detail::put_le(os, value); }
inline void write_binary(std::ostream& os, std::uint16_t value) { binary_detail::put_le(os, value); }
inline void write_binary(std::ostream& os, std::int32_t value) { binary_detail::put_le(os, value); }
inline void write_binary(std::ostream& os, std::uint32_t value) { binary_detail::put_le(os, value); }
inline void write_binary(std::ostream& os, float value) {
  binary_detail::put_le(os, std::bit_cast<std::uint32_t>(value));
}
void write_binary(std::ostream& os, const std::string& value);

inline void read_binary(std::istream& is, char& value) { value = static_cast<char>(is.get()); }
inline void read_binary(std::istream& is, signed char& value) { value = static_cast<signed char>(is.get()); }
inline void read_binary(std::istream& is, unsigned char& value) { value = static_cast<unsigned char>(is.get()); }
inline void read_binary(std::istream& is, bool& value) { value = is.get() != 0; }
inline void read_binary(std::istream& is, std::int16_t& value) { value = binary_detail::get_le<std::int16_t>(is); }
inline void read_binary(std::istream& is, std::uint16_t& value) { value = binary_detail::get_le<std::uint16_t>(is); }
inline void read_binary(std::istream& is, std::int32_t& value) { value = binary_detail::get_le<std::int32_t>(is); }
inline void read_binary(std::istream& is, std::uint32_t& value) { value = binary_detail::get_le<std::uint32_t>(is); }
inline void read_binary(std::istream& is, float& value) {
  value = std::bit_cast<float>(binary_detail::get_le<std::uint32_t>(is));
}
// Stops at the end of the stream (which is then failed) rather than trusting
// a damaged length: the string holds only the bytes actually there.
void read_binary(std::istream& is, std::string& value);

}  // namespace corvane
