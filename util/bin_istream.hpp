// A bounds-checked little-endian reader over its own copy of a file's bytes.
// Every read or seek past the end fails with a parse_error that names the
// file and the position where the failing read began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

class bin_istream {
 public:
  bin_istream(std::string data, std::string file_name);

  // Offsets up to and including size() are allowed.
  void seek(std::uint32_t offset);
  // The next n bytes; valid while the stream lives.
  std::string_view read(std::size_t n);
  std::uint8_t read_u8();
  std::uint16_t read_u16();
  // most_significant_first reads the other byte order (big-endian).
  std::uint32_t read_u32(bool most_significant_first = false);

  std::uint32_t position() const { return position_; }
  std::size_t size() const { return data_.size(); }
  std::size_t remaining() const { return data_.size() - position_; }
  const std::string& data() const { return data_; }
  const std::string& file_name() const { return file_name_; }

  // Throws parse_error with the file name, the position and the message.
  [[noreturn]] void fail(const std::string& message) const;

 private:
  std::string data_;
  // Never beyond data_.size().
  std::uint32_t position_ = 0;
  std::string file_name_;
};

}  // namespace corvane
