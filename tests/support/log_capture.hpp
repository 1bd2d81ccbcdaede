// A log sink that keeps every line it receives, for tests that check what
// was logged.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "util/log.hpp"

namespace corvane::testing {

class log_capture : public logger {
 public:
  log_capture() { set_registered(true); }
  ~log_capture() override { set_registered(false); }

  void write(int level, const std::string& line) override {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back({level, line});
  }

  struct entry {
    int level;
    std::string line;
  };

  // Forgets what was received so far.
  void clear() {
    std::lock_guard<std::mutex> lock(mutex);
    lines.clear();
  }

  std::vector<entry> entries() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
  }

  // The lines of at least `min_level`, in order.
  std::vector<std::string> lines_from(int min_level = 0) const {
    std::vector<std::string> kept;
    for (const entry& e : entries())
      if (e.level >= min_level) kept.push_back(e.line);
    return kept;
  }

  // The texts logged at `level`, without time stamp, tag and final line feed.
  std::vector<std::string> texts(int level) const {
    std::vector<std::string> kept;
    for (const entry& e : entries()) {
      if (e.level != level) continue;
      const std::size_t start = e.line.find("] ") + 2;
      kept.push_back(e.line.substr(start, e.line.size() - start - 1));
    }
    return kept;
  }

  // True when some line at `level` contains `text`.
  bool contains(int level, const std::string& text) const {
    for (const entry& e : entries())
      if (e.level == level && e.line.find(text) != std::string::npos) return true;
    return false;
  }

  std::size_t count(const std::string& text) const {
    std::size_t n = 0;
    for (const entry& e : entries())
      if (e.line.find(text) != std::string::npos) ++n;
    return n;
  }

 private:
  mutable std::mutex mutex;
  std::vector<entry> lines;
};

}  // namespace corvane::testing
