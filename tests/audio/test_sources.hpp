// Deterministic sources and a lock-free stream for driving the mixer by hand.
#pragma once

#include <cstdint>
#include <functional>

#include "audio/clip.hpp"

namespace corvane::audio::testing {

// Delivers value(i) for sample i of a sound of `length` samples (-1: endless).
class function_source : public source {
 public:
  function_source(std::int64_t length, std::function<std::int16_t(std::int64_t)> value_)
      : value(std::move(value_)) {
    length_ = length;
  }

  std::int64_t read(std::int16_t* buffer, std::int64_t count) override {
    ++reads;
    std::int64_t n = count;
    if (length_ >= 0) n = std::max<std::int64_t>(0, std::min(count, length_ - position_));
    for (std::int64_t i = 0; i < n; ++i) buffer[i] = value(position_ + i);
    position_ += n;
    if (length_ >= 0 && position_ >= length_) at_end_ = true;
    return n;
  }

  int reads = 0;

 private:
  std::function<std::int16_t(std::int64_t)> value;
};

inline function_source* constant_source(std::int64_t length, std::int16_t v) {
  return new function_source(length, [v](std::int64_t) { return v; });
}

// A stream whose lock is the caller's business (the tests are single-threaded).
class bare_stream : public stream {
 public:
  using stream::stream;
  void stop() override { finish(); }
  void lock() override {}
  void unlock() override {}
};

}  // namespace corvane::audio::testing
