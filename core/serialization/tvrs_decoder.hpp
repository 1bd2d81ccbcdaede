// Reads the binary "tvrs" form. Every failure is a parse_error carrying the
// decoder's name as file name and the byte position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/serialization/codec.hpp"
#include "core/serialization/tvrs_format.hpp"

namespace corvane::serialization_detail {

class tvrs_decoder final : public decoder {
 public:
  // Copies `bytes` and reads the header; an empty `expected_id` accepts any
  // id and keeps it as stream_id(). `name` stands as the file name in errors.
  tvrs_decoder(std::string_view bytes, const qstring& expected_id, std::string name);

  void expect_field(const qstring& expected) override;
  qstring read_field_name() override;
  qstring peek_field_name() override;
  qstring read_name() override;
  bool read_bool() override;
  std::int64_t read_int() override;
  std::uint64_t read_uint() override;
  double read_float() override;
  void end() override;
  [[noreturn]] void fail(const std::string& message) const override;
  void read_null() override;
  qstring read_string() override;
  int read_reference() override;
  qstring begin_object(int number) override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  int version() override { return version_; }

  bool is_null() const override;
  bool is_string() const override;
  bool is_reference() const override;
  bool is_object() const override;
  bool is_array() const override;
  bool is_field_name() const override;
  bool is_name() const override;
  bool is_integer() const override;
  bool is_bool() const override;
  bool is_float() const override;
  bool at_end() const override;

 private:
  std::uint8_t read_byte();
  // The next byte without consuming it; -1 at the end of the data.
  int peek_byte() const { return position < data.size() ? static_cast<std::uint8_t>(data[position]) : -1; }
  // The value of an integer element whose tag has been read, as stored: the
  // number itself, or its one's complement for the negative tags.
  std::uint64_t read_payload(std::uint8_t tag);
  std::uint64_t read_payload_bytes(std::uint64_t count);
  qstring read_text(tvrs::text_kind kind);
  // Fails past the end unless `count` bytes remain, so that no length taken
  // from the stream is trusted before the bytes are known to be there.
  void require_bytes(std::uint64_t count) const;
  void expect_tag(std::uint8_t tag, const char* message);

  // Private copy of the input; `position` is the next byte to read.
  std::string data;
  std::size_t position = 0;
  // Every text read inline, in order of appearance.
  std::vector<qstring> table;
  int version_ = 0;
  std::string name;
};

}  // namespace corvane::serialization_detail
