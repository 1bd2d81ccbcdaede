// The map text mkmap reads from a modder's sources: a legend and a grid
// made into a tile map and its file, or a refusal naming the line; and the
// places of its tile set and codes the content check reads, never refused.
// fuzz-options: -max_len=8192
#include "fuzz/support/fuzz_support.hpp"
#include "tools/content/map_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = corvane::fuzzing::input_bytes(data, size);
  corvane::fuzzing::expect_refusal_or_success([&] { (void)corvane::content::parse_map_text(text).bytes(); });
  (void)corvane::content::map_text_places_of(text);
  return 0;
}
