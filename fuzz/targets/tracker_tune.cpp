// The tune text mkmodule reads from a modder's sources: an Impulse Tracker
// module, or a refusal naming the line or the value out of range.
// fuzz-options: -max_len=16384
#include "fuzz/support/fuzz_support.hpp"
#include "tools/content/sound_writers.hpp"

namespace content = corvane::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = corvane::fuzzing::input_bytes(data, size);
  corvane::fuzzing::expect_refusal_or_success(
      [&] { (void)content::impulse_tracker_module(content::parse_tracker_tune(text)); });
  return 0;
}
