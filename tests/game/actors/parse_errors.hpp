// What the data-file tests compare of the log: the error texts.
#pragma once

#include <string>
#include <vector>

#include "support/log_capture.hpp"

namespace corvane::vantrel::testing {

// The error-level texts logged, parse errors without their token part.
inline std::vector<std::string> parse_errors(const corvane::testing::log_capture& logs) {
  std::vector<std::string> out;
  for (const std::string& t : logs.texts(log_error)) {
    const std::size_t cut = t.find("]: ");
    out.push_back(cut == std::string::npos ? t : t.substr(cut + 3));
  }
  return out;
}

}  // namespace corvane::vantrel::testing
