// Song scripts, lexed as the song folder reads "isong.txt", parsed over two
// named clips (one an alias of nothing) and walked for a while.
// fuzz-options: -max_len=8192
#include <memory>

#include "audio/isong.hpp"
#include "core/lexer.hpp"
#include "fuzz/support/audio_reading.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string text = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    lexer_options options;
    options.hash_comments = true;
    const std::vector<token> script = tokenize(text.data(), text.size(), qstring("isong.txt"), &options);
    audio::isong_clip_map clips;
    clips[qstring("intro")] = nullptr;
    clips[qstring("loop")] = nullptr;
    const audio::isong_ptr song = audio::make_isong("fuzz", clips, script);
    const std::unique_ptr<audio::source> source(song->make_source());
    source->set_variable(qstring("level"), 1);
    fuzzing::read_some(*source);
  });
  return 0;
}
