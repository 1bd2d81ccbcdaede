// Choosing the form of a serialized stream: by its first byte when reading,
// by a format number when writing.
#pragma once

#include <string>
#include <string_view>

#include "core/serialization/codec.hpp"

namespace corvane::serialization_detail {

// make_encoder's format number of the binary form; any other means text.
inline constexpr int binary_format = 1;
inline constexpr int text_format = 0;

// A decoder standing on the first value. Input starting with "[" is text,
// anything else (the empty input too) binary. An empty `expected_id`
// accepts any id; `name` stands as the file name in errors.
decoder_ptr make_decoder(std::string_view bytes, const qstring& expected_id, const std::string& name);

// An encoder with the header for `stream_id` already written.
encoder_ptr make_encoder(int format, const qstring& stream_id);

}  // namespace corvane::serialization_detail
