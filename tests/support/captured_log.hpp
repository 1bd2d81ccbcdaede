// Collects the log lines written while it lives.
#pragma once

#include <string>
#include <vector>

#include "util/log.hpp"

namespace corvane::testing {

class captured_log : public logger {
 public:
  captured_log() { set_registered(true); }
  ~captured_log() override { set_registered(false); }

  void write(int level, const std::string& line) override { lines.push_back({level, line}); }

  // Lines of `level` containing `text`.
  int count(int level, const std::string& text) const {
    int n = 0;
    for (const auto& [l, line] : lines) n += l == level && line.find(text) != std::string::npos;
    return n;
  }

  struct entry {
    int level;
    std::string line;
  };
  std::vector<entry> lines;
};

}  // namespace corvane::testing
