// Collects the log lines written while it lives, without their timestamp.
#pragma once

#include <string>
#include <vector>

#include "util/log.hpp"

namespace corvane::test {

struct logged_line {
  int level;
  std::string text;
  bool operator==(const logged_line&) const = default;
};

class log_capture : public logger {
 public:
  // Registration follows the object's lifetime. The destructor unregisters while `lines` still
  // exists, since members are destroyed after its body has run.
  log_capture() { set_registered(true); }
  ~log_capture() override { set_registered(false); }

  // Cuts at the first "] ", so a later one inside the text stays. A line without it is kept whole,
  // and one trailing newline at most is dropped.
  void write(int level, const std::string& line) override {
    // "[time tag] text\n"
    const auto start = line.find("] ");
    std::string text = start == std::string::npos ? line : line.substr(start + 2);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back({level, std::move(text)});
  }

  std::vector<logged_line> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison readably.
inline void PrintTo(const logged_line& line, std::ostream* out) { *out << line.level << ": " << line.text; }

}  // namespace corvane::test
