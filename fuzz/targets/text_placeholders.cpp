// A translated text with placeholders, as a message catalogue gives it: the
// input's first byte picks the language, the rest is the translation of
// the key "fuzz", filled in with four arguments (numbers, a word, and a
// text with placeholders and an argument of its own).
// fuzz-options: -max_len=1024
#include <string>

#include "fuzz/support/fuzz_support.hpp"
#include "support/mo_catalogue.hpp"
#include "util/bin_istream.hpp"
#include "util/i18n/istring.hpp"
#include "util/i18n/string_table.hpp"

namespace {

using namespace corvane;

istring plain(const char* text) {
  istring s(text);
  s.translate = false;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const languages[] = {"en", "fr", "de", "pl", "ru", "cs", "ga", "lv", "ro", "lt", "sl", "ar", "xx"};
  if (size == 0) return 0;
  const char* language = languages[data[0] % std::size(languages)];
  const std::string translation = fuzzing::input_bytes(data + 1, size - 1);
  istring nested = plain("%1 of %&1[one%|many%]");
  nested.add_argument(plain("21"));
  istring text("fuzz");
  text.add_argument(plain("3")).add_argument(plain("word")).add_argument(plain("-12")).add_argument(nested);
  fuzzing::expect_refusal_or_success([&] {
    bin_istream in(testing::make_mo_catalogue({{"fuzz", translation}}), "fuzz.mo");
    const string_table table(qstring(language), in);
    text(table);
  });
  return 0;
}
