/*
 * Walks a byte string from front to back: a read takes one tag byte, checks it against what the
 * caller asked for and decodes the payload that the tag announces. Integers are the base layer,
 * since long text lengths, table indexes, float parts and reference numbers are integer elements
 * themselves. Inline texts collect in one table shared by names, field names and strings, so
 * elements must be read in the order they were written for repeats to resolve. The is_ tests and
 * at_end look at the next tag without moving.
 */
#include "core/serialization/tvrs_decoder.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include <boost/endian/conversion.hpp>

#include "util/decomposed_float.hpp"
#include "util/exception.hpp"

namespace corvane::serialization_detail {

using namespace tvrs;

namespace {

// The first stored value that no longer fits a signed 64-bit integer, for both the plain and the
// complemented form.
constexpr std::uint64_t int64_limit = std::uint64_t{1} << 63;

bool is_negative_int_tag(int tag) { return tag >= negative_int && tag < inline_text; }

}  // namespace

tvrs_decoder::tvrs_decoder(std::string_view bytes, const qstring& expected_id, std::string name)
    : data(bytes), name(std::move(name)) {
  for (std::uint8_t expected : signature)
    if (read_byte() != expected) fail("Failed to find tvrs signature");
  expect_tag(array_start, "Not an array.");
  version_ = read_id_and_version(expected_id);
}

void tvrs_decoder::fail(const std::string& message) const {
  // The position is clamped because it is passed on as an int; past that range an error shows the
  // largest int instead of a wrapped number.
  const int stream_pos = static_cast<int>(std::min<std::size_t>(position, std::numeric_limits<int>::max()));
  BOOST_THROW_EXCEPTION(parse_error(name, stream_pos, message));
}

std::uint8_t tvrs_decoder::read_byte() {
  if (position >= data.size()) fail("Attempt to read past end of stream.");
  return static_cast<std::uint8_t>(data[position++]);
}

void tvrs_decoder::require_bytes(std::uint64_t count) const {
  // Comparing with the bytes left, rather than adding count to position, keeps a huge count from
  // overflowing the sum.
  if (count > data.size() - std::min(position, data.size())) fail("Attempt to read past end of stream.");
}

void tvrs_decoder::expect_tag(std::uint8_t tag, const char* message) {
  if (read_byte() != tag) fail(message);
}

std::uint64_t tvrs_decoder::read_payload_bytes(std::uint64_t count) {
  // Eight bytes fill the 64-bit result, so a larger count would shift the leading bytes out.
  if (count > max_int_bytes) fail("Integer out of range.");
  if (count > data.size() - position) {
    // Reported where a byte-by-byte read would have stopped: at the end.
    position = data.size();
    fail("Attempt to read past end of stream.");
  }
  std::uint64_t value = 0;
  // The most significant byte comes first: 0x01 0x2C gives 1 * 256 + 44 = 300. A count of zero
  // gives 0.
  for (std::uint64_t i = 0; i < count; ++i) value = (value << 8) | static_cast<std::uint8_t>(data[position + i]);
  position += count;
  return value;
}

std::uint64_t tvrs_decoder::read_payload(std::uint8_t tag) {
  if (tag < small_int_limit) return tag;
  if (tag >= inline_text) fail("Not an integer.");
  // A long form takes its byte count from an unsigned integer element, which
  // may be a long form again; the chain is walked in a loop, not by
  // recursion, so that a run of long-form tags cannot exhaust the stack.
  std::uint64_t pending_long_forms = 0;
  // Each long form met here adds one more round of reading below. For 0x8F 0x02 0x01 0x2C, the tag
  // 0x8F counts one pending form, 0x02 is its byte count, and the two bytes that follow give 300.
  while ((tag & 0x0F) == long_length) {
    ++pending_long_forms;
    tag = read_byte();
    // A small integer has to leave the loop here, because 0x0F, plain 15, would otherwise pass for
    // a long form by its low nibble.
    if (tag < small_int_limit) break;
    if (tag >= inline_text) fail("Not an integer.");
    // The first tag may be negative, as read_int handles the sign, but the tags after it are byte
    // counts and may not.
    if (is_negative_int_tag(tag)) fail("Negative integer in unsigned context.");
  }
  std::uint64_t value = tag < small_int_limit ? tag : read_payload_bytes(tag & 0x0F);
  for (; pending_long_forms > 0; --pending_long_forms) value = read_payload_bytes(value);
  return value;
}

std::int64_t tvrs_decoder::read_int() {
  const std::uint8_t tag = read_byte();
  const std::uint64_t stored = read_payload(tag);
  if (is_negative_int_tag(tag)) {
    if (stored >= int64_limit) fail("Negative integer out of range.");
    // The complement restores the sign: -300 is stored as 299, and ~299 is -300. The largest
    // stored value let through, 2^63 - 1, becomes the lowest 64-bit integer.
    return static_cast<std::int64_t>(~stored);
  }
  if (stored >= int64_limit) fail("Positive integer out of range.");
  return static_cast<std::int64_t>(stored);
}

std::uint64_t tvrs_decoder::read_uint() {
  const std::uint8_t tag = read_byte();
  if (is_negative_int_tag(tag)) fail("Negative integer in unsigned context.");
  return read_payload(tag);
}

qstring tvrs_decoder::read_text(text_kind kind) {
  const std::uint8_t tag = read_byte();
  // The kind in a repeat's tag need not be the kind under which the text first appeared, since the
  // table holds texts without their kinds.
  if (tag == repeated_text + kind) {
    const std::uint64_t index = read_uint();
    if (index >= table.size()) fail("Invalid string reference.");
    return table[index];
  }
  // The high nibble carries the kind and the low one the length: 0xB3 is a field name (kind 1) of
  // three bytes.
  if ((tag >> 4) != (inline_text >> 4) + kind) fail("Not a string.");
  const std::uint64_t length = (tag & 0x0F) == long_length ? read_uint() : (tag & 0x0F);
  // The check must precede substr, which would quietly return a shorter text when the data runs
  // out.
  require_bytes(length);
  qstring text(std::string_view(data).substr(position, length));
  position += length;
  // An inline text is added even if it is empty, because later repeats count places in this table.
  table.push_back(text);
  return text;
}

qstring tvrs_decoder::read_name() { return read_text(name_kind); }
qstring tvrs_decoder::read_field_name() { return read_text(field_name_kind); }
qstring tvrs_decoder::read_string() { return read_text(string_kind); }

void tvrs_decoder::expect_field(const qstring& expected) {
  if (read_field_name() != expected) fail("unexpected field name:" + expected.str());
}

qstring tvrs_decoder::peek_field_name() {
  // Reading enters an inline text in the table, so both the position and the table size are put
  // back; otherwise the real read would add the text twice and shift later indexes. An element
  // that is not a field name fails as in read_field_name, so is_field_name should be tested first.
  const std::size_t saved_position = position;
  const std::size_t saved_table_size = table.size();
  qstring field = read_field_name();
  position = saved_position;
  table.resize(saved_table_size);
  return field;
}

double tvrs_decoder::read_float() {
  const std::uint8_t tag = read_byte();
  switch (tag) {
    case positive_float:
    case negative_float: {
      // The exponent keeps its low 32 bits; a wider value is cut, not refused.
      const auto exponent = static_cast<std::int32_t>(static_cast<std::uint32_t>(read_int()));
      // Undoes the byte reversal done by tvrs_encoder::write_float, so the two must change
      // together.
      const std::uint64_t fraction = boost::endian::endian_reverse(read_uint());
      return decomposed_float(tag == negative_float, exponent, fraction).to_double();
    }
    // Eight bytes follow directly, without an integer tag of their own. tvrs_encoder does not
    // produce this form.
    case raw_float: return static_cast<double>(long_double_from_ieee_bits(read_payload_bytes(8)));
    case positive_infinity: return std::numeric_limits<double>::infinity();
    case negative_infinity: return -std::numeric_limits<double>::infinity();
    case positive_zero: return 0.0;
    case negative_zero: return -0.0;
    // A NaN comes back with one fixed bit pattern, as its sign and payload are not part of the
    // stream.
    case not_a_number: return std::bit_cast<double>(std::uint64_t{0x7FF8000000000000});
    default: fail("Not a floating point value.");
  }
}

bool tvrs_decoder::read_bool() {
  const std::uint8_t tag = read_byte();
  if (tag != true_tag && tag != false_tag) fail("Not a boolean.");
  return tag == true_tag;
}

void tvrs_decoder::read_null() { expect_tag(null_tag, "Not null."); }
void tvrs_decoder::begin_array() { expect_tag(array_start, "Not an array."); }
void tvrs_decoder::end_array() { expect_tag(end_marker, "Not an end marker."); }
void tvrs_decoder::end_object() { expect_tag(end_marker, "Not an end marker."); }
void tvrs_decoder::end() { expect_tag(end_marker, "Not an end marker."); }

// Objects are numbered by the order of their tags, so `number` is not stored.
qstring tvrs_decoder::begin_object(int /*number*/) {
  expect_tag(object_start, "Not an inline object.");
  // The class id is an ordinary name, so it enters the text table and may itself be a repeat.
  return read_name();
}

int tvrs_decoder::read_reference() {
  expect_tag(object_reference, "Not an object reference.");
  return static_cast<int>(static_cast<std::uint32_t>(read_int()));
}

bool tvrs_decoder::is_null() const { return peek_byte() == null_tag; }

bool tvrs_decoder::is_string() const {
  // At the end of the data the tag is -1, which stays -1 when shifted and so matches no kind.
  const int tag = peek_byte();
  return tag == repeated_text + string_kind || (tag >> 4) == (inline_text >> 4) + string_kind;
}

bool tvrs_decoder::is_reference() const { return peek_byte() == object_reference; }
bool tvrs_decoder::is_object() const { return peek_byte() == object_start; }
bool tvrs_decoder::is_array() const { return peek_byte() == array_start; }

bool tvrs_decoder::is_field_name() const {
  const int tag = peek_byte();
  return tag == repeated_text + field_name_kind || (tag >> 4) == (inline_text >> 4) + field_name_kind;
}

bool tvrs_decoder::is_name() const {
  const int tag = peek_byte();
  return tag == repeated_text + name_kind || (tag >> 4) == (inline_text >> 4) + name_kind;
}

bool tvrs_decoder::is_integer() const {
  const int tag = peek_byte();
  // The lower bound shuts out the -1 of exhausted data. Below inline_text lie the small, positive
  // and negative integer tags.
  return tag >= 0 && tag < inline_text;
}

bool tvrs_decoder::is_bool() const {
  const int tag = peek_byte();
  return tag == true_tag || tag == false_tag;
}

bool tvrs_decoder::is_float() const {
  const int tag = peek_byte();
  // The range from positive_infinity to not_a_number also spans both zeros, so those five tags
  // must stay adjacent.
  return tag == positive_float || tag == negative_float || tag == raw_float ||
         (tag >= positive_infinity && tag <= not_a_number);
}

bool tvrs_decoder::at_end() const {
  const int tag = peek_byte();
  // Either the data has run out or the innermost open array or object closes here; the marker
  // itself is left for the end call.
  return tag < 0 || tag == end_marker;
}

}  // namespace corvane::serialization_detail
