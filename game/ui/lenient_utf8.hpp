// Walks UTF-8 text one code point at a time without ever failing: a byte
// that does not start a valid sequence comes out as a code point of its own
// value and the walk goes on after it. Text drawn on screen may come cut
// inside a character (names cut to a byte count), which must not end a menu
// draw.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane::vantrel {

class lenient_utf8_reader {
 public:
  // The text must outlive the reader.
  explicit lenient_utf8_reader(std::string_view text)
      : at(text.data()), end(text.data() + text.size()), valid_end(at) {}

  // False at the end of the text.
  bool next(std::uint32_t& code_point);

 private:
  const char* at;
  const char* end;
  // [at, valid_end) is known to be valid UTF-8.
  const char* valid_end;
};

}  // namespace corvane::vantrel
