// The data-file lexer over a file's bytes as tokenize_file reads them
// (through decode_text), with and without "#" comments.
// fuzz-options: -max_len=8192
#include "core/lexer.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "util/decode_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    const std::string text = decode_text(bytes);
    for (const bool hash_comments : {false, true}) {
      lexer_options options;
      options.hash_comments = hash_comments;
      for (const token& t : tokenize(text.data(), text.size(), qstring("fuzz.txt"), &options))
        fuzzing::check(t.line >= 1 && t.column >= 1, "token position from 1");
    }
  });
  return 0;
}
