/*
 * Flattens an object graph into encoder calls. write_object tries the short forms first; only an
 * object that has none of them gets a number, a place in `written` and a call to its serialize,
 * which comes back into this writer for its fields. Nesting is therefore recursion, counted by the
 * guards. The output string receives nothing until finish, so a writer abandoned earlier leaves it
 * as it was.
 */
#include "core/serialization/object_writer.hpp"

#include <stdexcept>

#include "core/serialization/open_stream.hpp"
#include "core/serialization/serializable.hpp"
#include "core/serialization/serializable_class.hpp"
#include "util/exception.hpp"
#include "util/log_format.hpp"

namespace corvane {

object_writer::nesting_guard::nesting_guard(object_writer& writer) : writer(writer) {
  // Throws before the increment, since the destructor of a guard that was never built does not
  // run. With the limit at 1536, a count of 1535 still passes and 1536 throws.
  if (writer.nesting >= max_serialization_nesting)
    BOOST_THROW_EXCEPTION(serialization_error("Object graph nested too deeply"));
  ++writer.nesting;
}

object_writer::object_writer(std::string* output, const std::string& stream_id, bool binary)
    : object_writer(output, stream_id, binary ? serialization_detail::binary_format : serialization_detail::text_format) {}

object_writer::object_writer(std::string* output, const std::string& stream_id, int format) : output(output) {
  if (!output) throw std::invalid_argument("object_writer needs an output string");
  encoder_ = serialization_detail::make_encoder(format, qstring(stream_id));
}

void object_writer::write(const byte_grid& value) {
  for (const auto& row : value)
    for (const std::uint8_t byte : row) encoder_->write_uint(byte);
}

void object_writer::write(const istring& text) {
  encoder_->write_name(text.key);
  encoder_->write_bool(text.translate);
  encoder_->write_uint(text.number);
  const nesting_guard guard(*this);
  encoder_->begin_array();
  for (const istring& argument : text.args) write(argument);
  encoder_->end_array();
}

void object_writer::write_object(const gc_handle& object) {
  if (write_null_reference_or_name(object)) return;
  const nesting_guard guard(*this);
  // Recorded before serialize runs, so a field that leads back to this object finds the entry and
  // becomes a reference instead of recursing without end. The first object gets number 0.
  written.push_back(object);
  const int number = static_cast<int>(written.size()) - 1;
  serializable& target = serializable_of(object);
  encoder_->begin_object(number, get_class_id(&target));
  try {
    target.serialize(*this);
  } catch (...) {
    log_serialize_failure(target);
    encoder_->end_object();
    throw;
  }
  encoder_->end_object();
}

bool object_writer::write_null_reference_or_name(const gc_handle& object) {
  if (!object) {
    encoder_->write_null();
    return true;
  }
  // A linear search, so its cost grows with the objects written. It precedes the name look-up: an
  // object already stored in full stays a reference even if it is named later.
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == object) {
      encoder_->write_reference(static_cast<int>(i));
      return true;
    }
  }
  if (const auto found = static_object_names.find(object); found != static_object_names.end()) {
    encoder_->write_string(qstring(found->second));
    return true;
  }
  return false;
}

serializable& object_writer::serializable_of(const gc_handle& object) {
  auto* target = object.get_as<serializable>();
  if (!target) {
    const managed_object& unserializable = *object.get();
    BOOST_THROW_EXCEPTION(serialization_error(non_serializable_message(typeid(unserializable))));
  }
  return *target;
}

void object_writer::log_serialize_failure(serializable& object) {
  log_format(log_error, "Error occurred while serializing object %s", object.describe());
}

void object_writer::write_class_id(const serializable* object) { encoder_->write_name(get_class_id(object)); }

void object_writer::finish() {
  encoder_->end();
  *output += encoder_->str();
}

}  // namespace corvane
