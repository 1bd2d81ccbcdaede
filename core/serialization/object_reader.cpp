#include "core/serialization/object_reader.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "core/serialization/open_stream.hpp"
#include "core/serialization/serializable.hpp"
#include "core/serialization/serializable_class.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

constexpr const char* unsigned_out_of_range = "Unsigned integer out of range for type";

}  // namespace

object_reader::nesting_guard::nesting_guard(object_reader& reader) : reader(reader) {
  if (reader.nesting >= max_serialization_nesting) reader.fail("Serialization stream nested too deeply");
  ++reader.nesting;
}

object_reader::pending_guard::pending_guard(object_reader& reader, pending_object target)
    : reader(reader), saved(std::exchange(reader.pending, target)), saved_object(std::move(reader.class_object)) {}

object_reader::pending_guard::~pending_guard() {
  reader.pending = saved;
  reader.class_object = std::move(saved_object);
}

object_reader::object_reader(std::string_view input, const qstring& expected_id, const std::string& name)
    : decoder_(serialization_detail::make_decoder(input, expected_id, name)) {}

void object_reader::fail(const std::string& message) const {
  decoder_->fail(message);
  __builtin_unreachable();  // decoder::fail is [[noreturn]] too, but virtual
}

void object_reader::read(float& value) {
  const double read = decoder_->read_float();
  // Out of float's range the narrowing is undefined; IEEE would give infinity.
  if (std::isfinite(read) && std::fabs(read) > std::numeric_limits<float>::max())
    value = std::signbit(read) ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  else
    value = static_cast<float>(read);
}

void object_reader::read(byte_grid& value) {
  for (auto& row : value)
    for (std::uint8_t& byte : row) {
      const std::uint64_t read = decoder_->read_uint();
      if (read > std::numeric_limits<std::uint8_t>::max()) fail(unsigned_out_of_range);
      byte = static_cast<std::uint8_t>(read);
    }
}

std::uint32_t object_reader::read_uint32() {
  const std::uint64_t read = decoder_->read_uint();
  if (read > std::numeric_limits<std::uint32_t>::max()) fail(unsigned_out_of_range);
  return static_cast<std::uint32_t>(read);
}

istring object_reader::read_istring() {
  istring text(decoder_->read_name());
  text.translate = decoder_->read_bool();
  text.number = read_uint32();
  const nesting_guard guard(*this);
  decoder_->begin_array();
  while (!decoder_->at_end()) text.args.push_back(read_istring());
  decoder_->end_array();
  return text;
}

gc_handle object_reader::read_object() {
  if (!decoder_->is_object()) return read_object_by_name_or_number();
  const nesting_guard guard(*this);
  const std::size_t index = objects.size();
  objects.emplace_back();  // the placeholder the reading constructor fills
  gc_handle created;
  {
    const pending_guard slot(*this, {pending_object::entry, index});
    create_object(created, *this, decoder_->begin_object(static_cast<int>(index)));
  }
  // A factory that skipped the reading constructor still gets its entry.
  if (!objects[index]) objects[index] = created;
  decoder_->end_object();
  return created;
}

// Out of line: whatever these need stays off the stack of the nested reads.
gc_handle object_reader::read_object_by_name_or_number() {
  if (decoder_->is_null()) {
    decoder_->read_null();
    return {};
  }
  if (decoder_->is_string()) {
    const auto found = static_objects_by_name.find(decoder_->read_string().str());
    return found == static_objects_by_name.end() ? gc_handle() : found->second;
  }
  if (decoder_->is_reference()) {
    // A negative number wraps to a huge index and fails the same way.
    return objects.at(static_cast<std::size_t>(decoder_->read_reference()));
  }
  // Not an object either: fails as the decoder does for a missing object.
  decoder_->begin_object(static_cast<int>(objects.size()));
  fail("Not an inline object.");
}

gc_handle object_reader::read_static_object() {
  const qstring name = decoder_->read_name();
  const auto found = static_objects_by_name.find(name.str());
  if (found != static_objects_by_name.end()) return found->second;
  log_format(log_warning, "Static object not found: '%s'", name);
  return {};
}

gc_handle object_reader::read_object_of_class() {
  const qstring class_id = decoder_->read_name();
  const nesting_guard guard(*this);
  const pending_guard slot(*this, {pending_object::class_slot, 0});
  gc_handle created;
  create_object(created, *this, class_id);
  return created;
}

void object_reader::set_current_object(const gc_handle& object) {
  const pending_object target = std::exchange(pending, {});
  switch (target.kind) {
    case pending_object::entry:
      if (!objects[target.index]) objects[target.index] = object;
      break;
    case pending_object::class_slot:
      class_object = object;
      break;
    case pending_object::none:
      break;
  }
}

void object_reader::finish() {
  decoder_->end();
  // Each step re-reads the size: a hook may read or create more objects. The
  // handle is copied so that the vector may grow under the call.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const gc_handle object = objects[i];
    if (auto* loaded = object.get_as<serializable>()) loaded->on_deserialized(*this);
  }
  for (std::size_t i = 0; i < deferred.size(); ++i) {
    const std::function<void()> call = deferred[i];
    call();
  }
}

}  // namespace corvane
