// Savegame file names as the save list and the command line read them: a
// file name decodes to a valid save name or is refused, and a save name
// encodes to the file name it came from. The input is taken both as a file
// name and as a save name.
// fuzz-options: -max_len=128
#include "fuzz/support/fuzz_support.hpp"
#include "game/world/savegame_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane::vantrel::game;
  const std::string text = corvane::fuzzing::input_bytes(data, size);
  corvane::fuzzing::expect_refusal_or_success([&] {
    const std::string name = save_name_from_path(text);
    corvane::fuzzing::check(valid_save_name(name), "a file name decodes to a valid save name");
    corvane::fuzzing::check(save_name_from_path(savegame_path(name)) == name, "a decoded name encodes back");
  });
  if (valid_save_name(text))
    corvane::fuzzing::check(save_name_from_path(savegame_path(text)) == text, "a save name's file decodes back");
  return 0;
}
