// The text escapes: percent, base64 and hex text, and the UTF conversions.
// The first byte picks the family; decoders must refuse or decode, and what
// an encoder writes must decode back to its input.
// fuzz-options: -max_len=4096
#include "support/fuzz_support.hpp"
#include "util/base64.hpp"
#include "util/hex.hpp"
#include "util/percent_encoding.hpp"
#include "util/utf.hpp"

namespace {

using namespace corvane;

void percent(const std::string& text) {
  percent_decode(text);
  percent_decode_lenient(text);
  const std::string encoded = percent_encode(text, "/:?#");
  fuzzing::check(percent_decode(encoded) == text, "percent round trip");
  fuzzing::check(percent_decode_lenient(encoded) == text, "lenient percent round trip");
}

void base64(const std::string& text) {
  fuzzing::expect_refusal_or_success([&] { base64_decode(text); });
  fuzzing::check(base64_decode(base64_encode(text)) == text, "base64 round trip");
}

void hex(const std::string& text) {
  fuzzing::expect_refusal_or_success([&] { hex_decode(text); });
  fuzzing::check(hex_decode(hex_encode(text)) == text, "hex round trip");
}

void utf(const std::string& text) {
  fuzzing::expect_refusal_or_success([&] {
    fuzzing::check(utf16_to_utf8(utf8_to_utf16(text)) == text, "UTF-16 round trip");
    fuzzing::check(utf32_to_utf8(utf8_to_utf32(text)) == text, "UTF-32 round trip");
    fuzzing::check(utf16_to_utf8(utf8_to_wide(text)) == text, "wide round trip");
  });
  // The same bytes read as UTF-16 and as code points.
  std::u16string units(text.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(text[2 * i]) |
                                     static_cast<unsigned char>(text[2 * i + 1]) << 8);
  fuzzing::expect_refusal_or_success([&] { utf16_to_utf8(units); });
  std::u32string points(text.size() / 4, U'\0');
  for (std::size_t i = 0; i < points.size(); ++i)
    for (int b = 3; b >= 0; --b) points[i] = points[i] << 8 | static_cast<unsigned char>(text[4 * i + b]);
  fuzzing::expect_refusal_or_success([&] { utf32_to_utf8(points); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text = fuzzing::input_bytes(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: percent(text); break;
    case 1: base64(text); break;
    case 2: hex(text); break;
    default: utf(text); break;
  }
  return 0;
}
