// A log sink that keeps, in order, every line of at least its minimum level.
#pragma once

#include <string>
#include <vector>

#include "util/log.hpp"

namespace corvane::testing {

class recording_sink : public logger {
 public:
  explicit recording_sink(int min_level = 0) : min_level_(min_level) { set_registered(true); }
  ~recording_sink() override { set_registered(false); }

  void write(int level, const std::string& line) override {
    if (level >= min_level_) lines.push_back(line);
  }

  std::vector<std::string> lines;

 private:
  int min_level_;
};

}  // namespace corvane::testing
