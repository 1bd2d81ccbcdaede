// Writes the binary "tvrs" form.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/serialization/codec.hpp"
#include "core/serialization/tvrs_format.hpp"

namespace corvane::serialization_detail {

class tvrs_encoder final : public encoder {
 public:
  // Writes the header: signature, array start, the id and the version.
  explicit tvrs_encoder(const qstring& stream_id);

  void write_field_name(const qstring& name) override;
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
  std::string str() const override { return output; }

 private:
  void write_text(const qstring& text, tvrs::text_kind kind);
  // `tag_base` + n, then the n bytes that hold `value`, most significant first.
  void write_payload(std::uint8_t tag_base, std::uint64_t value);
  void put(std::uint8_t byte) { output.push_back(static_cast<char>(byte)); }

  std::string output;
  // Every text written inline, in order; `table_index` finds a text's place
  // in it so that a repeat costs a tag and the index.
  std::vector<qstring> table;
  std::unordered_map<qstring, std::int64_t> table_index;
};

}  // namespace corvane::serialization_detail
