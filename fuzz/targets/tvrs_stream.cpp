// The binary "tvrs" form of serialized streams, through the stream
// converter, which reads every kind of element the decoder knows.
// fuzz-options: -max_len=1048576
#include "fuzz/support/stream_conversion.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Input starting with "[" goes to the text decoder: the other target.
  if (size > 0 && data[0] == '[') return 0;
  corvane::fuzzing::convert_both_ways(corvane::fuzzing::input_bytes(data, size));
  return 0;
}
