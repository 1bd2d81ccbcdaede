// Re-encoding a serialized stream in the other (or the same) form.
#pragma once

#include <string>
#include <string_view>

namespace corvane::serialization_detail {

// The stream of `bytes` written anew in `format` (see make_encoder), with
// version 138 whatever the input had. Fails with the decoder's parse_error;
// nothing is returned then.
std::string convert_stream(std::string_view bytes, int format);

}  // namespace corvane::serialization_detail
