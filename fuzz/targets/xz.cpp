// The xz wrapper: whole-buffer decompression of outside data.
// fuzz-options: -max_len=8192
#include "fuzz/support/fuzz_support.hpp"
#include "util/lzma.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] { lzma_decompress(bytes); });
  return 0;
}
