// The token scanner's typed reads over lexed text. The readers that use it
// try a read where a token looks right and take the scanner's parse_error
// otherwise; this walks every logical line and block the same way.
// fuzz-options: -max_len=4096
#include "core/lexer.hpp"
#include "core/token_scanner.hpp"
#include "fuzz/support/fuzz_support.hpp"

namespace {

using namespace corvane;

void read_values(token_scanner& scanner, int depth);

// One value of whatever kind the next token is; a failed read is the
// scanner's refusal and ends this run of reads.
void read_value(token_scanner& scanner, int depth) {
  const token& next = scanner.peek();
  if (scanner.is_integer()) {
    if (!next.text.str().empty() && next.text.str()[0] == '-')
      scanner.read_integer();
    else
      scanner.read_unsigned();
  } else if (scanner.is_float()) {
    scanner.read_float();
  } else if (next.kind == STRING) {
    scanner.read_string();
  } else if (next.kind == SINGLE_QUOTED) {
    scanner.read_single_quoted();
  } else if (next.kind == RESOURCE) {
    scanner.read_resource();
  } else if (scanner.is_symbol(":") && depth < 8) {
    scanner.skip();
    token_scanner block = scanner.read_block();
    read_values(block, depth + 1);
  } else if (next.kind == WORD) {
    scanner.read_word();
  } else {
    scanner.expect_symbol(next.text.str());
  }
}

void read_values(token_scanner& scanner, int depth) {
  // Every read consumes a token or throws, so each loop ends.
  while (!scanner.at_end_of_line()) {
    token_scanner line = scanner.read_line();
    fuzzing::expect_refusal_or_success([&] {
      while (!line.at_end_of_line()) read_value(line, depth);
      line.expect_end_of_line();
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    lexer_options options;
    const std::vector<token> tokens = tokenize(text.data(), text.size(), qstring("fuzz.txt"), &options);
    token_scanner scanner(tokens);
    read_values(scanner, 0);
  });
  return 0;
}
