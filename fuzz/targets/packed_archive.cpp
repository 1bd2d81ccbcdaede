// The packed archive: its header and index at opening, then every entry it
// lists read back, with and without checksums and xz, whole and as the
// start a label reads.
// fuzz-options: -max_len=16384
#include <memory>

#include "fuzz/support/fuzz_support.hpp"
#include "util/fs/res_archive.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const std::string bytes = fuzzing::input_bytes(data, size);
  // Failures at opening are logged, never thrown.
  fs::res_archive archive(std::make_unique<fuzzing::memory_buffer>(bytes));
  if (!archive.is_open()) return 0;
  fuzzing::expect_refusal_or_success([&] {
    for (const std::string& name : archive.list("")) {
      archive.exists(name);
      archive.file_size(name);
      std::string content;
      fuzzing::expect_refusal_or_success([&] { archive.read(name, content); });
      fuzzing::expect_refusal_or_success([&] { archive.read_prefix(name, 257, content); });
    }
  });
  return 0;
}
