// Collects the log lines written while it lives, for tests that check what
// was logged.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "util/log.hpp"

namespace corvane::test {

class captured_log : public logger {
 public:
  struct line {
    int level;
    std::string text;  // the whole line, stamp and tag included
  };

  captured_log() { set_registered(true); }
  ~captured_log() override { set_registered(false); }

  void write(int level, const std::string& text) override { lines.push_back({level, text}); }

  // Whether some line of `level` ends with `text` (and its newline).
  bool contains(int level, const std::string& text) const {
    const std::string tail = text + "\n";
    for (const line& l : lines) {
      if (l.level == level && l.text.size() >= tail.size() &&
          l.text.compare(l.text.size() - tail.size(), tail.size(), tail) == 0)
        return true;
    }
    return false;
  }

  std::vector<line> lines;
};

}  // namespace corvane::test
