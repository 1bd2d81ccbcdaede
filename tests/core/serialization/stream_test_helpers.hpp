// Small helpers shared by the codec tests: bytes from hex, and the parts of a
// parse_error a test checks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "names/qstring.hpp"

namespace corvane::serialization_test {

// "74 76 ff" -> the three bytes; blanks are ignored.
std::string from_hex(const std::string& hex);
// The bytes as upper-case hex pairs separated by blanks.
std::string to_hex(const std::string& bytes);

// The binary stream of id "s" holding `body` as its values.
std::string binary_stream(const std::string& body_hex);

struct failure {
  bool raised = false;  // a parse_error was raised
  std::string message;
  std::string file_name;
  int stream_pos = -1;  // -1 when the error carries none
  int line = -1;
};

// Runs `action`, expecting a parse_error; any other exception escapes.
failure parse_failure(const std::function<void()>& action);

}  // namespace corvane::serialization_test
