// Songs built from script text and in-memory clips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "audio/isong.hpp"
#include "audio/sample_clip.hpp"
#include "core/lexer.hpp"
#include "test_sources.hpp"

namespace corvane::audio::testing {

// Hash comments are switched on, so a script in a test may carry `#` remarks; the name `isong.txt`
// is handed on as the text's origin.
inline std::vector<token> isong_tokens(const std::string& text) {
  lexer_options options;
  options.hash_comments = true;
  return tokenize(text.data(), text.size(), qstring("isong.txt"), &options);
}

// The fixed song name shows up as the prefix of logged clip names, as in `songs/test:missing`.
inline isong_ptr song_of(const std::string& text, isong_clip_map clips = {}) {
  return make_isong("songs/test", std::move(clips), isong_tokens(text));
}

inline clip_ptr constant_clip(std::int64_t samples, std::int16_t value) {
  return make_sample_clip(constant_source(samples, value));
}

// The length must not be negative, since make_sample_clip throws data_error for an endless source.
inline clip_ptr function_clip(std::int64_t samples, std::function<std::int16_t(std::int64_t)> value) {
  return make_sample_clip(new function_source(samples, std::move(value)));
}

}  // namespace corvane::audio::testing
