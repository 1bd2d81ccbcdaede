// Rebuilds values and graphs of serializable objects from a stream in either
// form. Objects are numbered in stream order; a later reference by number
// gives the same object.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/gc_handle.hpp"
#include "core/serialization/codec.hpp"
#include "core/serialization/serialization_context.hpp"
#include "names/qstring.hpp"

namespace corvane {

// A translatable text as the streams store it: a key, a translate flag, a
// 32-bit number and a list of argument texts.
template <typename T>
concept translatable_text = requires(T& text) {
  { text.key } -> std::convertible_to<qstring>;
  { text.translate } -> std::convertible_to<bool>;
  { text.number } -> std::convertible_to<std::uint32_t>;
  text.args.clear();
  text.args.emplace_back();
};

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
  template <translatable_text T>
  void read(T& text);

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

  std::uint32_t read_uint32();

  serialization_detail::decoder_ptr decoder_;
  // The objects read so far in stream order; index = object number.
  std::vector<gc_handle> objects;
  std::vector<std::function<void()>> deferred;
  pending_object pending;
  // The object that read_object_of_class is creating.
  gc_handle class_object;
  int nesting = 0;
};

template <translatable_text T>
void object_reader::read(T& text) {
  text.key = decoder_->read_name();
  text.translate = decoder_->read_bool();
  text.number = read_uint32();
  text.args.clear();
  const nesting_guard guard(*this);
  decoder_->begin_array();
  while (!decoder_->at_end()) {
    text.args.emplace_back();
    read(text.args.back());
  }
  decoder_->end_array();
}

}  // namespace corvane
