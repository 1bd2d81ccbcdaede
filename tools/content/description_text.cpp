/*
 * Splits a text into numbered lines of words and turns single words into numbers or colours. A
 * parser calls description_lines first and then expect_words, so that it can index a line's words
 * without running past them. The converters take the line beside the word only to name its number
 * when they fail.
 */
#include "tools/content/description_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace corvane::content {

std::vector<description_line> description_lines(std::string_view text) {
  std::vector<description_line> lines;
  int number = 0;
  while (!text.empty()) {
    // Without a final newline the search gives npos: substr then takes the rest and the loop ends.
    // A text that does end in "\n" adds no empty last line.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    description_line parsed{++number, std::string(line), {}};
    std::istringstream words(parsed.text);
    for (std::string word; words >> word;) parsed.words.push_back(word);
    // A comment loses its words but keeps its text, which lets parse_map_text take a grid row that
    // begins with "#".
    if (!parsed.words.empty() && parsed.words.front().front() == '#') parsed.words.clear();
    lines.push_back(std::move(parsed));
  }
  return lines;
}

line_error::line_error(int line, const std::string& message)
    : std::invalid_argument("line " + std::to_string(line) + ": " + message), line_(line), message_(message) {}

void throw_line_error(const description_line& line, const std::string& message) {
  throw line_error(line.number, message);
}

int int_word(const description_line& line, const std::string& word) {
  int value = 0;
  const bool hex = word.starts_with("0x");
  const char* first = word.data() + (hex ? 2 : 0);
  const char* last = word.data() + word.size();
  // The whole word must be consumed: "-3" passes, while "12a", "+3" and a value too large for an
  // int are errors.
  const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
  if (error != std::errc() || end != last || first == last) throw_line_error(line, "not a whole number: " + word);
  return value;
}

double number_word(const description_line& line, const std::string& word) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars accepts "inf" and "nan" as numbers, so finiteness needs its own test.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    throw_line_error(line, "not a number: " + word);
  return value;
}

std::uint32_t colour_word(const description_line& line, const std::string& word) {
  if (!word.starts_with("0x") || (word.size() != 8 && word.size() != 10))
    throw_line_error(line, "not a colour 0xRRGGBB or 0xAARRGGBB: " + word);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data() + 2, word.data() + word.size(), value, 16);
  if (error != std::errc() || end != word.data() + word.size()) throw_line_error(line, "not a colour: " + word);
  // Six digits mean fully opaque; with eight, the top byte is the opacity. Adding 127 before the
  // division rounds to the nearest value. 0x80ff0000 has alpha 128, so red becomes (255 * 128 +
  // 127) / 255 = 128, the top byte is 255 - 128 = 127, and the result is 0x7f800000.
  const std::uint32_t alpha = word.size() == 8 ? 255 : value >> 24;
  const auto channel = [&](int shift) { return ((value >> shift & 0xff) * alpha + 127) / 255; };
  return (255 - alpha) << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

void expect_words(const description_line& line, std::size_t least, std::size_t most) {
  if (line.words.size() < least || line.words.size() > most)
    throw_line_error(line, "wrong number of words in '" + line.text + "'");
}

}  // namespace corvane::content
