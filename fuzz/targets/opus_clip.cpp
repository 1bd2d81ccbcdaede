// Ogg Opus clips through the sound loader, decoded for a while.
// fuzz-options: -max_len=16384
#include <memory>

#include "audio/loader.hpp"
#include "fuzz/support/audio_reading.hpp"

// libopusfile 0.12 leaks the tags it was parsing when op_open_memory
// refuses some damaged streams (seen with a bare op_open_memory call); the
// leak is the library's, so it is not reported here.
extern "C" const char* __lsan_default_suppressions() { return "leak:libopusfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    const audio::clip_ptr clip = audio::load_clip(bytes, "opus");
    const std::unique_ptr<audio::source> source(clip->make_source());
    fuzzing::read_some(*source);
    source->seek(source->length() / 2);
    fuzzing::read_some(*source);
  });
  return 0;
}
