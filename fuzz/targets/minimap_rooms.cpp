// The room rectangles mkminimap reads from a modder's sources: a minimap
// picture and room list, or a refusal naming the line.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "tools/content/minimap_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = corvane::fuzzing::input_bytes(data, size);
  corvane::fuzzing::expect_refusal_or_success([&] { (void)corvane::content::minimap_from_text(text); });
  return 0;
}
