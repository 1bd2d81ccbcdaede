// Tracker modules through the sound loader, rendered for a while.
// fuzz-options: -max_len=16384
#include <memory>

#include "audio/loader.hpp"
#include "fuzz/support/audio_reading.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    const std::unique_ptr<audio::source> source(audio::load(bytes, "module"));
    fuzzing::read_some(*source);
  });
  return 0;
}
