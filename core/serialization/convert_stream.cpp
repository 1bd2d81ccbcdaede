#include "core/serialization/convert_stream.hpp"

#include <vector>

#include "core/serialization/open_stream.hpp"

namespace corvane::serialization_detail {

namespace {

enum class container { object, array };

// Copies one element that is not the end of a container; opening an object
// or array pushes it on `open`.
void copy_element(decoder& in, encoder& out, std::vector<container>& open, int& objects) {
  if (in.is_null()) {
    in.read_null();
    out.write_null();
  } else if (in.is_string()) {
    out.write_string(in.read_string());
  } else if (in.is_reference()) {
    out.write_reference(in.read_reference());
  } else if (in.is_object()) {
    const qstring class_id = in.begin_object(objects);
    out.begin_object(objects, class_id);
    open.push_back(container::object);
    ++objects;
  } else if (in.is_array()) {
    out.begin_array();
    in.begin_array();
    open.push_back(container::array);
  } else if (in.is_field_name()) {
    const qstring field = in.read_field_name();
    // Any bytes are a valid field name in the binary form; one that the
    // text form cannot hold fails at the input's position.
    if (!out.holds_field_name(field)) in.fail("Invalid field name.");
    out.write_field_name(field);
  } else if (in.is_name()) {
    out.write_name(in.read_name());
  } else if (in.is_integer()) {
    // Before is_float: the text form cannot tell 2 from 2.0.
    out.write_int(in.read_int());
  } else if (in.is_float()) {
    out.write_float(in.read_float());
  } else if (in.is_bool()) {
    out.write_bool(in.read_bool());
  } else {
    in.fail("Unrecognized element in serialization stream.");
  }
}

void close_container(decoder& in, encoder& out, container kind) {
  if (kind == container::object) {
    out.end_object();
    in.end_object();
  } else {
    out.end_array();
    in.end_array();
  }
}

}  // namespace

std::string convert_stream(std::string_view bytes, int format) {
  const decoder_ptr in = make_decoder(bytes, qstring(), std::string());
  const encoder_ptr out = make_encoder(format, in->stream_id());
  std::vector<container> open;
  int objects = 0;
  for (;;) {
    if (in->at_end()) {
      if (open.empty()) break;
      close_container(*in, *out, open.back());
      open.pop_back();
    } else {
      copy_element(*in, *out, open, objects);
    }
  }
  in->end();
  out->end();
  return out->str();
}

}  // namespace corvane::serialization_detail
