// Reads the text form through the data-file lexer and token scanner. Line
// breaks and indentation carry no meaning here; failures are the scanner's
// parse_error with the decoder's name, line and column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lexer.hpp"
#include "core/serialization/codec.hpp"
#include "core/token_scanner.hpp"

namespace corvane::serialization_detail {

class text_decoder final : public decoder {
 public:
  // Tokenizes `bytes` ("#" starts a comment) and reads the header; an empty
  // `expected_id` accepts any id and keeps it as stream_id().
  text_decoder(std::string_view bytes, const qstring& expected_id, const std::string& name);

  void expect_field(const qstring& expected) override;
  qstring read_field_name() override;
  // The empty name, consuming nothing, when no field name is next.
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
  // Fails "Invalid object number" unless the object's written number is
  // `number`.
  qstring begin_object(int number) override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  int version() override { return version_; }

  bool is_null() const override;
  // is_string and is_name fail when no token is left: test at_end first.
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
  // Consumes a "," or ":" after a value; a missing one is no error.
  void skip_separator();

  // The scanner points into `tokens`, which never changes after construction.
  const std::vector<token> tokens;
  token_scanner scanner;
  int version_ = 0;
};

}  // namespace corvane::serialization_detail
