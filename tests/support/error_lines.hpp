// Collects every error line (level 4) logged while alive.
#pragma once

#include <string>
#include <vector>

#include "util/log.hpp"

namespace corvane::test_support {

// Registers with the log in its constructor and unregisters in its destructor, keeping matching
// lines in between for tests to count by substring.
class error_lines : public logger {
 public:
  error_lines() { set_registered(true); }
  ~error_lines() override { set_registered(false); }

  void write(int level, const std::string& line) override {
    if (level == log_error) lines.push_back(line);
  }

  int count_containing(const std::string& text) const {
    int n = 0;
    // A line holding the text twice still adds one; an empty text matches every kept line.
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  std::vector<std::string> lines;
};

}  // namespace corvane::test_support
