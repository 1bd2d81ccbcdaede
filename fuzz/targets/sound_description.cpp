// The sound segments mkwav reads from a modder's sources: samples and a WAV
// file, or a refusal naming the line. Encoding to Opus is opusenc's.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "tools/content/sound_writers.hpp"

namespace content = corvane::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = corvane::fuzzing::input_bytes(data, size);
  corvane::fuzzing::expect_refusal_or_success(
      [&] { (void)content::wav_file(content::synthesize(content::parse_sound_description(text)), 1); });
  return 0;
}
