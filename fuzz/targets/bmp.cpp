// The Windows bitmap decoder.
// fuzz-options: -max_len=16384
#include "fuzz/support/fuzz_support.hpp"
#include "util/image/bmp.hpp"

// Decodes the input once and drops the result, so only a crash or an escaping exception counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] { decode_bmp(bytes); });
  // Refused input returns 0 too, so libFuzzer may keep it in the corpus.
  return 0;
}
