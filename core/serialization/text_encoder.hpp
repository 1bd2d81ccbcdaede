// Writes the text form: one item a line, two spaces per level of nesting,
// every value closed by ",".
#pragma once

#include <sstream>
#include <string>

#include "core/serialization/codec.hpp"

namespace corvane::serialization_detail {

class text_encoder final : public encoder {
 public:
  // Opens the top-level array and writes the id and the version.
  explicit text_encoder(const qstring& stream_id);

  void write_field_name(const qstring& name) override;
  bool holds_field_name(const qstring& name) const override;
  void write_name(const qstring& name) override;
  void write_bool(bool value) override;
  void write_float(double value) override;
  void write_int(std::int64_t value) override;
  void write_uint(std::uint64_t value) override;
  void write_null() override;
  void write_string(const qstring& text) override;
  void write_reference(int number) override;
  void begin_object(int number, const qstring& class_id) override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  void end() override;
  std::string str() const override { return out.str(); }

 private:
  // The indentation of a new line, or nothing right after a field name.
  std::ostream& item();
  template <typename T>
  void write_value(const T& value) {
    item() << value << ",\n";
  }
  void close(const char* closing);

  std::ostringstream out;
  int depth = 0;
  // Set by a field name so that its value follows on the same line.
  bool after_field_name = false;
};

}  // namespace corvane::serialization_detail
