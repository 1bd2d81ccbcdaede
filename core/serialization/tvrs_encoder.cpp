/*
 * Appends tagged elements to one byte string, choosing the shortest form it has for integers and
 * texts. Integers are the base layer, also used for text lengths, table indexes, float parts and
 * reference numbers. Texts of all kinds go through write_text, whose table must grow in step with
 * the decoder's, so the order of calls fixes the meaning of the indexes. Begin and end calls have
 * to be paired by the caller, with end() closing the array opened by the constructor.
 */
#include "core/serialization/tvrs_encoder.hpp"

#include <bit>
#include <cmath>

#include <boost/endian/conversion.hpp>

#include "util/decomposed_float.hpp"

namespace corvane::serialization_detail {

using namespace tvrs;

tvrs_encoder::tvrs_encoder(const qstring& stream_id) {
  output.assign(signature.begin(), signature.end());
  put(array_start);
  write_name(stream_id);
  write_int(format_version);
}

void tvrs_encoder::write_payload(std::uint8_t tag_base, std::uint64_t value) {
  // Rounds the bit width up to whole bytes: 300 needs 9 bits, hence 2 bytes, and goes out as 0x82
  // 0x01 0x2C. Zero needs none, so -1, whose complement is 0, is the single byte 0x90.
  const int bytes = (std::bit_width(value) + 7) / 8;
  put(static_cast<std::uint8_t>(tag_base + bytes));
  for (int i = bytes - 1; i >= 0; --i) put(static_cast<std::uint8_t>(value >> (8 * i)));
}

void tvrs_encoder::write_int(std::int64_t value) {
  if (value >= 0) {
    write_uint(static_cast<std::uint64_t>(value));
  } else {
    // The complement keeps small negative numbers short: -5 is stored as 4, in one payload byte.
    write_payload(negative_int, ~static_cast<std::uint64_t>(value));
  }
}

void tvrs_encoder::write_uint(std::uint64_t value) {
  if (value < small_int_limit) {
    put(static_cast<std::uint8_t>(value));
  } else {
    write_payload(positive_int, value);
  }
}

// The fraction goes out byte-reversed: a double's low fraction bits are
// zero, so simple values need few payload bytes.
void tvrs_encoder::write_float(double value) {
  const decomposed_float parts(value);
  switch (parts.fp_class) {
    case FP_INFINITE: put(parts.sign ? negative_infinity : positive_infinity); return;
    case FP_ZERO: put(parts.sign ? negative_zero : positive_zero); return;
    case FP_NAN: put(not_a_number); return;
    // Normal and subnormal values both land here. The tag holds the sign, so exponent and fraction
    // follow without it.
    default:
      put(parts.sign ? negative_float : positive_float);
      write_int(parts.exponent);
      write_uint(boost::endian::endian_reverse(parts.fraction));
  }
}

void tvrs_encoder::write_text(const qstring& text, text_kind kind) {
  // The table size before the push is the new text's index, so the first text, the stream id, gets
  // 0. The lookup ignores the kind: a string equal to an earlier name becomes a repeat with the
  // string's tag.
  const auto [found, inserted] = table_index.try_emplace(text, static_cast<std::int64_t>(table.size()));
  if (!inserted) {
    put(static_cast<std::uint8_t>(repeated_text + kind));
    write_int(found->second);
    return;
  }
  table.push_back(text);
  const std::uint8_t kind_base = static_cast<std::uint8_t>(inline_text + 16 * kind);
  // Length 15 cannot stand in the tag, because that nibble value announces a separate length.
  if (text.size() <= max_inline_length) {
    put(static_cast<std::uint8_t>(kind_base + text.size()));
  } else {
    put(kind_base + long_length);
    write_uint(text.size());
  }
  output += text.str();
}

void tvrs_encoder::write_field_name(const qstring& name) { write_text(name, field_name_kind); }

void tvrs_encoder::write_name(const qstring& name) { write_text(name, name_kind); }
void tvrs_encoder::write_string(const qstring& text) { write_text(text, string_kind); }
void tvrs_encoder::write_bool(bool value) { put(value ? true_tag : false_tag); }
void tvrs_encoder::write_null() { put(null_tag); }

void tvrs_encoder::write_reference(int number) {
  put(object_reference);
  write_int(number);
}

// The number is implied by the order of the object tags.
void tvrs_encoder::begin_object(int /*number*/, const qstring& class_id) {
  put(object_start);
  // Writing the class id as a name makes further objects of the same class cost a repeat tag and
  // an index.
  write_name(class_id);
}

void tvrs_encoder::end_object() { put(end_marker); }
void tvrs_encoder::begin_array() { put(array_start); }
void tvrs_encoder::end_array() { put(end_marker); }
void tvrs_encoder::end() { put(end_marker); }

}  // namespace corvane::serialization_detail
