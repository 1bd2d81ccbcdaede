// The text form of virtual paths: parsed, taken apart and written again; the
// written form must parse back to itself.
// fuzz-options: -max_len=1024
#include "fuzz/support/fuzz_support.hpp"
#include "util/fs/path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string text = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    const fs::path parsed(text);
    const std::string written = parsed.to_string();
    fuzzing::check(fs::path(written).to_string() == written, "path text round trip");
    parsed.extension();
    parsed.parent().to_string();
    (parsed / "child").to_string();
  });
  return 0;
}
