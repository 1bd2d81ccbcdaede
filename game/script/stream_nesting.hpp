// How deep new objects may nest inside one another in the game-state stream,
// for the writer and the reader alike: deep enough for any game state,
// shallow enough that neither can exhaust the stack.
#pragma once

namespace corvane::vantrel {

inline constexpr int max_object_nesting = 1000;

// One level deeper for as long as it lives, exceptions included.
class stream_nesting_level {
 public:
  explicit stream_nesting_level(int& depth) : depth_(depth) { ++depth_; }
  stream_nesting_level(const stream_nesting_level&) = delete;
  stream_nesting_level& operator=(const stream_nesting_level&) = delete;
  ~stream_nesting_level() { --depth_; }

 private:
  int& depth_;
};

}  // namespace corvane::vantrel
