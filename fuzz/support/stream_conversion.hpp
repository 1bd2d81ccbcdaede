// Shared by the two serialized-stream targets: the input converted to both
// forms, and each result converted again to its own form, which must leave
// it unchanged (the converter reads everything it writes).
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
    if (!converted.empty()) check(convert_stream(converted, format) == converted, "stream conversion is stable");
  }
}

}  // namespace corvane::fuzzing
