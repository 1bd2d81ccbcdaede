// Rebuilds values and graphs of serializable objects from a stream in either
// form. Objects are numbered in stream order; a later reference by number
// gives the same object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/gc_handle.hpp"
#include "core/serialization/codec.hpp"
#include "core/serialization/serialization_context.hpp"
#include "names/qstring.hpp"
#include "util/i18n/istring.hpp"

namespace corvane {

class object_reader : public serialization_context {
 public:
  // Opens `input` in the form its first byte shows. An empty `expected_id`
  // accepts any stream id; `name` stands as the file name in errors.
  object_reader(std::string_view input, const qstring& expected_id, const std::string& name);
  object_reader(const object_reader&) = delete;
  object_reader& operator=(const object_reader&) = delete;

  // Each read consumes one value.
  void read(bool& value) { value = decoder_->read_bool(); }
  void read(double& value) { value = decoder_->read_float(); }
  void read(float& value);
  void read(std::string& value) { value = decoder_->read_name().str(); }
  void read(qstring& value) { value = decoder_->read_name(); }
  void read(byte_grid& value);
  void read(gc_handle& object) { object = read_object(); }
  // Its key, flag and 32-bit number, then its arguments as an array of
  // translatable texts; whatever `text` held before is replaced.
  void read(istring& text) { text = read_istring(); }

  // Null, a static object's name (null when unknown), a reference to an
  // object read before, or a whole object. A reference number that was never
  // read raises std::out_of_range.
  gc_handle read_object();
  // A name of a static object; an unknown one is logged and gives null.
  gc_handle read_static_object();
  // A class id followed directly by the fields of a new object of that class.
  gc_handle read_object_of_class();

  // Called by the reading constructor of serializable. Fills only the entry
  // that read_object reserved for the object being created (or the slot of
  // read_object_of_class), and only once, so no other entry is overwritten.
  void set_current_object(const gc_handle& object);

  // Adds a call that finish runs after every object's on_deserialized.
  void defer(std::function<void()> call) { deferred.push_back(std::move(call)); }

  // Ends the top-level array, runs on_deserialized on every object in stream
  // order, then the deferred calls in order.
  void finish();

  // Raises the decoder's parse_error with `message`.
  [[noreturn]] void fail(const std::string& message) const;
  // For classes that read fields of other kinds directly.
  serialization_detail::decoder& decoder() { return *decoder_; }

 private:
  // Counts one level of nesting for as long as it lives.
  class nesting_guard {
   public:
    explicit nesting_guard(object_reader& reader);
    nesting_guard(const nesting_guard&) = delete;
    nesting_guard& operator=(const nesting_guard&) = delete;
    ~nesting_guard() { --reader.nesting; }

   private:
    object_reader& reader;
  };

  // Which slot the next set_current_object fills.
  struct pending_object {
    enum kind_t { none, entry, class_slot } kind = none;
    std::size_t index = 0;  // into `objects`, for kind entry
  };

  // Points set_current_object at `target` while it lives; then puts back
  // the slot, and the object of read_object_of_class, of the enclosing read.
  class pending_guard {
   public:
    pending_guard(object_reader& reader, pending_object target);
    pending_guard(const pending_guard&) = delete;
    pending_guard& operator=(const pending_guard&) = delete;
    ~pending_guard();

   private:
    object_reader& reader;
    pending_object saved;
    gc_handle saved_object;
  };

  // Null, a static object's name or a reference: the reads that do not
  // nest, kept apart so that nesting reads carry only what they need.
  [[gnu::noinline]] gc_handle read_object_by_name_or_number();
  std::uint32_t read_uint32();
  istring read_istring();

  serialization_detail::decoder_ptr decoder_;
  // The objects read so far in stream order; index = object number.
  std::vector<gc_handle> objects;
  std::vector<std::function<void()>> deferred;
  pending_object pending;
  // The object that read_object_of_class is creating.
  gc_handle class_object;
  int nesting = 0;
};

}  // namespace corvane
