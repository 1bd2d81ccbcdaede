// Shared by the two serialized-stream targets: the input converted to both
// forms, and the result converted again until it must stand still. One
// round may still change it (the text form writes a negative zero as "-0",
// which reads back as the integer 0), the next may not: the converter reads
// everything it writes.
#pragma once

#include <string>

#include "core/serialization/convert_stream.hpp"
#include "core/serialization/open_stream.hpp"
#include "fuzz/support/fuzz_support.hpp"

namespace corvane::fuzzing {

inline void convert_both_ways(const std::string& bytes) {
  using namespace serialization_detail;
  for (const int format : {binary_format, text_format}) {
    std::string converted;
    expect_refusal_or_success([&] { converted = convert_stream(bytes, format); });
    if (converted.empty()) continue;
    const std::string settled = convert_stream(converted, format);
    check(convert_stream(settled, format) == settled, "stream conversion settles");
  }
}

}  // namespace corvane::fuzzing
