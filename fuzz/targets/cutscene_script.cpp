// A cutscene's text as the player reads it: line by line, each line's
// bracketed text arguments one after another, continuations included.
// fuzz-options: -max_len=4096
#include <sstream>
#include <string>

#include "fuzz/support/fuzz_support.hpp"
#include "game/world/cutscene_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane::vantrel;
  cutscene_script script(corvane::fuzzing::input_bytes(data, size));
  std::string text;
  while (script.next_line(text)) {
    std::istringstream line(text);
    // Every argument read moves on by at least one character or line.
    for (std::size_t guard = 0; (line >> std::ws) && !line.eof(); ++guard) {
      corvane::fuzzing::check(guard <= size, "a text argument read nothing");
      read_text_argument(line, script);
    }
  }
  return 0;
}
