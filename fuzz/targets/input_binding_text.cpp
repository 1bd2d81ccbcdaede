// The text forms of input bindings: the configuration text read back, and
// the display name of whatever it gave. The text a binding writes reads
// back as a binding that writes the same text.
// fuzz-options: -max_len=64
#include "core/binding_names.hpp"
#include "core/input_binding.hpp"
#include "fuzz/support/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  const input_binding binding = binding_from_string(fuzzing::input_bytes(data, size));
  binding_display_name(binding, false);
  binding_display_name(binding, true);
  const std::string text = binding_to_string(binding);
  if (!text.empty())
    fuzzing::check(binding_to_string(binding_from_string(text)) == text, "binding text round trip");
  return 0;
}
