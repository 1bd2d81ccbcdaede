// Helpers for the image codec tests: byte builders and error capture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "util/exception.hpp"

namespace corvane::test {

// Little-endian byte builder.
class bytes_builder {
 public:
  bytes_builder& text(const std::string& s) {
    bytes_ += s;
    return *this;
  }
  bytes_builder& u8(unsigned v) {
    bytes_ += static_cast<char>(v & 0xff);
    return *this;
  }
  bytes_builder& u16(unsigned v) { return u8(v).u8(v >> 8); }
  bytes_builder& u32(std::uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
  bytes_builder& zeros(std::size_t n) {
    bytes_.append(n, '\0');
    return *this;
  }
  const std::string& str() const { return bytes_; }
  operator const std::string&() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// The description of the corvane exception that `f` throws: "parse_error: X"
// for a parse_error, "data_error: X" for any other data_error; "" when
// nothing is thrown. Other exceptions pass through.
inline std::string failure_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const parse_error& e) {
    return "parse_error: " + error_description(e);
  } catch (const data_error& e) {
    return "data_error: " + error_description(e);
  }
  return "";
}

}  // namespace corvane::test
