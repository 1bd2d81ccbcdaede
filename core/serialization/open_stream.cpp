/*
 * Picks the concrete decoder or encoder for a stream and hands it back behind the common
 * interface, so that the reader and writer need not know which form they work on.
 */
#include "core/serialization/open_stream.hpp"

#include "core/serialization/text_decoder.hpp"
#include "core/serialization/text_encoder.hpp"
#include "core/serialization/tvrs_decoder.hpp"
#include "core/serialization/tvrs_encoder.hpp"

namespace corvane::serialization_detail {

decoder_ptr make_decoder(std::string_view bytes, const qstring& expected_id, const std::string& name) {
  // front() on an empty view is undefined, hence the test for emptiness first.
  if (!bytes.empty() && bytes.front() == '[') return decoder_ptr(new text_decoder(bytes, expected_id, name));
  return decoder_ptr(new tvrs_decoder(bytes, expected_id, name));
}

encoder_ptr make_encoder(int format, const qstring& stream_id) {
  if (format == binary_format) return encoder_ptr(new tvrs_encoder(stream_id));
  return encoder_ptr(new text_encoder(stream_id));
}

}  // namespace corvane::serialization_detail
