/*
 * Turns hex text into bytes and back, wraps value bytes into a complete binary stream, and reduces
 * a caught parse_error to plain fields that a test can compare.
 */
#include "stream_test_helpers.hpp"

#include <cctype>
#include <cstdio>

#include "util/exception.hpp"

namespace corvane::serialization_test {

std::string from_hex(const std::string& hex) {
  std::string bytes;
  // Carries a digit across blanks, so "7 4" gives the same byte as "74"; a last digit without a
  // partner yields no byte.
  std::string pair;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    pair += c;
    if (pair.size() == 2) {
      bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
      pair.clear();
    }
  }
  return bytes;
}

std::string to_hex(const std::string& bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    if (!hex.empty()) hex += ' ';
    hex += pair;
  }
  return hex;
}

std::string binary_stream(const std::string& body_hex) {
  // The header ends with the id "s" as A1 73 and the version 138 as 81 8A; the added FF closes the
  // stream.
  return from_hex("74 76 72 73 00 0D 0A 1A 0A FF 71 3D F3 A1 73 81 8A") + from_hex(body_hex) + from_hex("FF");
}

failure parse_failure(const std::function<void()>& action) {
  failure result;
  try {
    action();
  } catch (const parse_error& e) {
    result.raised = true;
    result.message = error_description(e);
    if (const auto* file = boost::get_error_info<file_name_info_tag>(e)) result.file_name = *file;
    if (const auto* pos = boost::get_error_info<stream_pos_info_tag>(e)) result.stream_pos = *pos;
    if (const auto* line = boost::get_error_info<line_info_tag>(e)) result.line = *line;
  }
  return result;
}

}  // namespace corvane::serialization_test
