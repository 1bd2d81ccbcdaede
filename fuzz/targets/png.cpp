// The PNG decoder: pixels and properties, as the image loader calls them.
// fuzz-options: -max_len=65536
#include "support/fuzz_support.hpp"
#include "util/image/png.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] { decode_png(bytes); });
  fuzzing::expect_refusal_or_success([&] { decode_png_properties(bytes); });
  return 0;
}
