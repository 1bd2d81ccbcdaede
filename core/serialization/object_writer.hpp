// Writes values and graphs of serializable objects to a stream in either
// form. Each object is written in full once and by number afterwards, so
// shared objects and cycles survive the round trip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gc_handle.hpp"
#include "core/serialization/codec.hpp"
#include "core/serialization/object_reader.hpp"
#include "core/serialization/serialization_context.hpp"
#include "names/qstring.hpp"
#include "util/i18n/istring.hpp"

namespace corvane {

class serializable;

class object_writer : public serialization_context {
 public:
  // The stream is appended to `*output` by finish. `binary` (or the format
  // number 1) chooses the binary form, anything else the text form.
  object_writer(std::string* output, const std::string& stream_id, bool binary);
  object_writer(std::string* output, const std::string& stream_id, int format);
  object_writer(const object_writer&) = delete;
  object_writer& operator=(const object_writer&) = delete;

  // Each write produces one value. Values of other types must be converted
  // first: a stray pointer or integer would otherwise pass as a bool.
  template <typename T>
  void write(const T&) = delete;
  void write(std::uint8_t value) { encoder_->write_byte(value); }
  void write(bool value) { encoder_->write_bool(value); }
  void write(double value) { encoder_->write_float(value); }
  void write(float value) { encoder_->write_float(value); }
  void write(const byte_grid& value);
  void write(const qstring& value) { encoder_->write_name(value); }
  void write(const std::string& value) { encoder_->write_name(qstring(value)); }
  void write(const gc_handle& object) { write_object(object); }
  void write(const istring& text);
  void write_bytes(const std::uint8_t* bytes, int count) { encoder_->write_bytes(bytes, count); }

  // Null, a reference to an object written before, a static object's name,
  // or the whole object between its markers. Throws serialization_error for
  // an object of an unregistered class; an exception from the object's
  // serialize is logged and rethrown after its end marker.
  void write_object(const gc_handle& object);
  // The class id of `object`, the twin of object_reader::read_object_of_class.
  void write_class_id(const serializable* object);

  // Closes the top-level array and appends the stream to the output.
  void finish();

  // For classes that write fields of other kinds directly.
  serialization_detail::encoder& encoder() { return *encoder_; }

 private:
  // Counts one level of nesting for as long as it lives; throws
  // serialization_error beyond max_serialization_nesting.
  class nesting_guard {
   public:
    explicit nesting_guard(object_writer& writer);
    nesting_guard(const nesting_guard&) = delete;
    nesting_guard& operator=(const nesting_guard&) = delete;
    ~nesting_guard() { --writer.nesting; }

   private:
    object_writer& writer;
  };

  // The parts of write_object that do not nest, out of line so that nesting
  // writes carry only what they need on the stack. True when `object` was
  // written as null, a reference or a static object's name.
  [[gnu::noinline]] bool write_null_reference_or_name(const gc_handle& object);
  // Throws serialization_error for an object that is not serializable.
  [[gnu::noinline]] static serializable& serializable_of(const gc_handle& object);
  [[gnu::noinline]] static void log_serialize_failure(serializable& object);

  std::string* output;
  serialization_detail::encoder_ptr encoder_;
  // The objects written so far; index = object number.
  std::vector<gc_handle> written;
  int nesting = 0;
};

}  // namespace corvane
