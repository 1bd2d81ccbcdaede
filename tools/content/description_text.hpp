// The plain text the content tools read: lines of space-separated words,
// a line whose first word starts with "#" being a comment. Errors name the
// line: "line 3: ...", as a line_error.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::content {

struct description_line {
  int number = 0;     // from 1
  std::string text;   // without its line end ("\n" or "\r\n")
  std::vector<std::string> words;  // empty for blank and comment lines
};

std::vector<description_line> description_lines(std::string_view text);

// A mistake on one line of a description; what() is "line N: message".
class line_error : public std::invalid_argument {
 public:
  line_error(int line, const std::string& message);
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

[[noreturn]] void throw_line_error(const description_line& line, const std::string& message);

// Whole-word numbers; anything else throws the line error.
int int_word(const description_line& line, const std::string& word);
double number_word(const description_line& line, const std::string& word);
// A colour 0xRRGGBB or 0xAARRGGBB (opacity first), returned in the game's
// form 0xTTRRGGBB, premultiplied, TT = 255 - opacity.
std::uint32_t colour_word(const description_line& line, const std::string& word);

// Throws the line error unless the line has between `least` and `most` words.
void expect_words(const description_line& line, std::size_t least, std::size_t most);

}  // namespace corvane::content
