// Number text: a double read from text, written back and read again, and
// rounded to an int.
// fuzz-options: -max_len=64
#include <cmath>

#include "support/fuzz_support.hpp"
#include "util/number_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string text = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    const double value = to_double(text);
    // Written with 17 digits, every double reads back as itself.
    const double again = to_double(to_string(value));
    fuzzing::check(again == value || (std::isnan(again) && std::isnan(value)), "number text round trip");
    round_to_int(value);
  });
  return 0;
}
