// The element model of a serialized stream, read through `decoder` and written
// through `encoder`; the binary and the text form each implement both.
#pragma once

#include <cstdint>
#include <string>

#include <boost/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include "names/qstring.hpp"

namespace corvane::serialization_detail {

// Every writer puts this version in the header; readers take any value.
inline constexpr int format_version = 138;

// Counts are atomic so that counted pointers may be copied on any thread; the
// codec itself belongs to one thread at a time.
class decoder : public boost::intrusive_ref_counter<decoder, boost::thread_safe_counter> {
 public:
  decoder() = default;
  decoder(const decoder&) = delete;
  decoder& operator=(const decoder&) = delete;
  virtual ~decoder() = default;

  // Reads a field name that must be `expected`.
  virtual void expect_field(const qstring& expected) = 0;
  virtual qstring read_field_name() = 0;
  // The next field name, leaving the stream as it was.
  virtual qstring peek_field_name() = 0;
  virtual qstring read_name() = 0;
  virtual bool read_bool() = 0;
  virtual std::int64_t read_int() = 0;
  virtual std::uint64_t read_uint() = 0;
  virtual double read_float() = 0;
  // Consumes the end of the top-level array.
  virtual void end() = 0;
  // Raises this decoder's parse_error at the current position.
  [[noreturn]] virtual void fail(const std::string& message) const = 0;
  virtual void read_null() = 0;
  virtual qstring read_string() = 0;
  // The number of an object read earlier.
  virtual int read_reference() = 0;
  // Enters an object and returns its class id; `number` is how many objects
  // the reader has met before this one.
  virtual qstring begin_object(int number) = 0;
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual int version() = 0;

  // Predicates look at the next element and consume nothing.
  virtual bool is_null() const = 0;
  virtual bool is_string() const = 0;
  virtual bool is_reference() const = 0;
  virtual bool is_object() const = 0;
  virtual bool is_array() const = 0;
  virtual bool is_field_name() const = 0;
  virtual bool is_name() const = 0;
  virtual bool is_integer() const = 0;
  virtual bool is_bool() const = 0;
  virtual bool is_float() const = 0;
  // True at the end of the current array or object and at the end of the data.
  virtual bool at_end() const = 0;

  // The id found in the header when the decoder was opened without an
  // expected id; empty otherwise.
  const qstring& stream_id() const { return stream_id_; }

 protected:
  // Reads what follows the header's opening: the stream id, checked against
  // `expected_id` ("serialization id mismatch") or, when that is empty, kept
  // as stream_id; then the version, which it returns.
  int read_id_and_version(const qstring& expected_id);

  qstring stream_id_;
};

class encoder : public boost::intrusive_ref_counter<encoder, boost::thread_safe_counter> {
 public:
  encoder() = default;
  encoder(const encoder&) = delete;
  encoder& operator=(const encoder&) = delete;
  virtual ~encoder() = default;

  // Throws std::invalid_argument for a name this form cannot hold.
  virtual void write_field_name(const qstring& name) = 0;
  // Whether write_field_name takes `name`: the binary form holds any bytes,
  // the text form only one word (see is_field_name_word).
  virtual bool holds_field_name(const qstring& /*name*/) const { return true; }
  virtual void write_name(const qstring& name) = 0;
  virtual void write_bool(bool value) = 0;
  virtual void write_float(double value) = 0;
  virtual void write_int(std::int64_t value) = 0;
  virtual void write_uint(std::uint64_t value) = 0;
  virtual void write_null() = 0;
  virtual void write_string(const qstring& text) = 0;
  virtual void write_reference(int number) = 0;
  virtual void begin_object(int number, const qstring& class_id) = 0;
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  // Closes the top-level array; str() is then the finished stream.
  virtual void end() = 0;
  virtual std::string str() const = 0;
  // Both forms store a byte as the integer it is.
  virtual void write_byte(std::uint8_t value) { write_int(value); }
  virtual void write_bytes(const std::uint8_t* bytes, int count);
};

using decoder_ptr = boost::intrusive_ptr<decoder>;
using encoder_ptr = boost::intrusive_ptr<encoder>;

// Whether `name` is a non-empty run of ASCII letters, digits and "_": the
// only field names that survive the text form, where they stand unquoted.
bool is_field_name_word(const qstring& name);

}  // namespace corvane::serialization_detail
