// GNU gettext MO catalogues, as the translation loader reads them.
// fuzz-options: -max_len=65536
#include "names/qstring.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "util/bin_istream.hpp"
#include "util/i18n/string_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  fuzzing::expect_refusal_or_success([&] {
    bin_istream in(fuzzing::input_bytes(data, size), "fuzz.mo");
    const string_table table(qstring("xx"), in);
    table.lookup_text("");
    table.lookup_text("a");
  });
  return 0;
}
