// The tile list mktileset reads from a modder's sources, cut from a fixed
// sheet of 8 x 8 distinct pixels: a tile set and its file, or a refusal
// naming the line. The sheet itself is a PNG, fuzzed as one.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "tools/content/tile_sheet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const corvane::pixel_array sheet = [] {
    corvane::pixel_array pixels(0, 0, 8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pixels(x, y) = 0xff000000u | static_cast<unsigned>(y * 8 + x);
    return pixels;
  }();
  const std::string list = corvane::fuzzing::input_bytes(data, size);
  corvane::fuzzing::expect_refusal_or_success(
      [&] { (void)corvane::content::tile_set_from_sheet(sheet, list).bytes(); });
  return 0;
}
