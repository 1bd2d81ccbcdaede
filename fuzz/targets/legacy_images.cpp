// The small image formats of our own and older tools: vsp, r3w and the
// library's bitmap format. Each decoder reads every input.
// fuzz-options: -max_len=16384
#include "fuzz/support/fuzz_support.hpp"
#include "util/image/bitmap_codec.hpp"
#include "util/image/legacy_formats.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] { decode_vsp(bytes); });
  fuzzing::expect_refusal_or_success([&] {
    // What decodes as r3w is written back as the same pixels (not the same
    // bytes: a transparent pixel's colour bits are not kept).
    const pixel_array image = decode_r3w(bytes);
    fuzzing::check(decode_r3w(encode_r3w(image)) == image, "r3w round trip");
  });
  fuzzing::expect_refusal_or_success([&] { decode_bitmap(bytes); });
  return 0;
}
