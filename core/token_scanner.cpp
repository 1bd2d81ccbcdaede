/*
 * Reads typed values from a range of tokens it does not own, using their columns to decide where a
 * line ends. The reads test in_line() before they consume a token through skip(), and a failed one
 * throws a parse_error from fail(). read_line and read_block cut off a run of tokens, move past it
 * and return a scanner over the same storage, so the tokens must outlive these scanners too.
 */
#include "core/token_scanner.hpp"

#include <limits>

#include <boost/assert/source_location.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/throw_exception.hpp>

#include "util/exception.hpp"
#include "util/number_text.hpp"

namespace corvane {

namespace {

// The magnitude of the lowest signed 64-bit integer, and one more than the highest.
constexpr std::uint64_t two_to_63 = std::uint64_t{1} << 63;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Worth of a digit in bases up to 36, or 36 for anything else.
unsigned digit_worth(char c) {
  if (is_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A' + 10);
  // No base reaches 36, so this worth ends the digits in any of them.
  return 36;
}

}  // namespace

token_scanner::token_scanner(const std::vector<token>& tokens)
    : current(tokens.data()), end(tokens.data() + tokens.size()) {
  set_end_position(false);
}

token_scanner::token_scanner(const token* first, const token* last, bool end_at_last) : current(first), end(last) {
  set_end_position(end_at_last);
}

void token_scanner::set_end_position(bool end_at_last) {
  const token* at = nullptr;
  if (end_at_last)
    at = end;
  else if (current != end)
    at = end - 1;
  if (at == nullptr) {
    end_line = 0;
    end_column = 0;
    return;
  }
  end_file = at->file;
  end_line = at->line;
  end_column = at->column;
}

bool token_scanner::in_line() const {
  // Without indents the whole range counts as one line. With an indent of 4, a token at column 5
  // belongs to the line, while one at column 4 does so only as its first token, through
  // at_line_start.
  return current != end && (indents.empty() || at_line_start || current->column > indents.back());
}

bool token_scanner::at_end_of_line() const {
  if (current == end) return true;
  if (indents.empty() || at_line_start) return false;
  return indents.back() >= current->column;
}

bool token_scanner::is_symbol(const std::string& symbol) const {
  // Words are accepted too, so a symbol spelled in letters matches, but a quoted string with the
  // same text does not.
  return in_line() && (current->kind == SYMBOL || current->kind == WORD) && current->text == qstring(symbol);
}

bool token_scanner::is_keyword(const std::string& keyword) const {
  return in_line() && current->kind == WORD && current->text == qstring(keyword);
}

bool token_scanner::is_integer() const {
  // The trial read runs on a copy, so this scanner stays where it is. A number that is out of
  // range also counts as no integer.
  token_scanner probe(*this);
  try {
    probe.read_integer();
    return true;
  } catch (const parse_error&) {
    return false;
  }
}

bool token_scanner::is_float() const {
  token_scanner probe(*this);
  try {
    probe.read_float();
    return true;
  } catch (const parse_error&) {
    return false;
  }
}

void token_scanner::skip() {
  // There is no bounds check here; callers make sure of a current token first.
  ++current;
  // From here on a token must stand right of the indent to belong to the line.
  at_line_start = false;
}

token token_scanner::next() {
  if (!in_line()) fail("At end of line");
  token result = *current;
  skip();
  return result;
}

const token& token_scanner::peek() const {
  if (!in_line()) fail("Access past end of line");
  return *current;
}

qstring token_scanner::read_text_of(token_kind kind, const char* message) {
  if (!in_line() || current->kind != kind) fail(message);
  qstring text = current->text;
  skip();
  return text;
}

qstring token_scanner::read_word() { return read_text_of(WORD, "expected word"); }
qstring token_scanner::read_string() { return read_text_of(STRING, "expected string"); }
qstring token_scanner::read_single_quoted() { return read_text_of(SINGLE_QUOTED, "expected single quote string"); }
qstring token_scanner::read_resource() { return read_text_of(RESOURCE, "expected resource"); }

void token_scanner::expect_symbol(const std::string& symbol) {
  if (!is_symbol(symbol)) fail("expected symbol '" + symbol + "'");
  skip();
}

void token_scanner::expect_keyword(const std::string& keyword) {
  if (!is_keyword(keyword)) fail("expected keyword '" + keyword + "'");
  skip();
}

void token_scanner::expect_end_of_line() {
  if (in_line()) fail("Unexpected token at end of line");
}

void token_scanner::step_back(const token* sign) {
  current = sign;
  // A sign on the indent column was readable only as the first token of its line, so the flag that
  // skip() cleared has to be set again.
  if (!indents.empty() && current->column == indents.back()) at_line_start = true;
}

std::uint64_t token_scanner::read_unsigned() {
  if (is_symbol("+")) {
    const token* sign = current;
    skip();
    // The error is built before the step back, so it names the token after the sign while the
    // scanner returns to the sign itself.
    try {
      return read_unsigned();
    } catch (...) {
      step_back(sign);
      throw;
    }
  }
  if (!in_line() || current->kind != WORD || !is_digit(current->text[0])) fail("expected number");

  const std::string& text = current->text.str();
  unsigned base = 10;
  std::size_t i = 0;
  // A bare "0x" is too short for a prefix, so it is read in base 10 and refused at the "x". "0x1F"
  // gives 1 * 16 + 15 = 31.
  if (text.size() > 2 && text[0] == '0') {
    switch (text[1]) {
      case 'x':
        base = 16;
        i = 2;
        break;
      case 'o':
        base = 8;
        i = 2;
        break;
      case 'b':
        base = 2;
        i = 2;
        break;
      default:
        break;
    }
  }
  constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const unsigned worth = digit_worth(text[i]);
    // The first character that is no digit of this base ends the number; what remains has to be a
    // size suffix.
    if (worth >= base) break;
    // Too big for 64 bits is refused, not wrapped: no writer of ours makes it.
    if (value > (max - worth) / base) fail("Illegal numeric literal");
    value = value * base + worth;
  }
  if (i < text.size()) {
    const unsigned shift = text[i] == 'k' ? 10 : text[i] == 'M' ? 20 : 0;
    // The suffix must be the last character, and the shifted value must still fit 64 bits: "4k" is
    // 4 shifted by 10, or 4096.
    if (i + 1 != text.size() || shift == 0 || value > (max >> shift)) fail("Illegal numeric literal");
    value <<= shift;
  }
  // The word is consumed only once it has proved valid, so the errors above point at the number
  // itself.
  skip();
  return value;
}

std::int64_t token_scanner::read_integer() {
  if (is_symbol("-")) {
    const token* sign = current;
    skip();
    std::uint64_t magnitude;
    try {
      magnitude = read_unsigned();
    } catch (...) {
      step_back(sign);
      throw;
    }
    // Exactly 2^63 is allowed here, as it stands for the lowest integer. The number is already
    // consumed, so a range error names the token after it.
    if (magnitude > two_to_63) fail("Negative integer out of range.");
    // Subtracting as unsigned wraps in a defined way, where negating a signed 2^63 would overflow.
    return static_cast<std::int64_t>(0 - magnitude);
  }
  const std::uint64_t value = read_unsigned();
  if (value >= two_to_63) fail("Positive integer out of range.");
  return static_cast<std::int64_t>(value);
}

double token_scanner::read_float() {
  if (is_symbol("-")) {
    const token* sign = current;
    skip();
    try {
      // The recursion accepts several signs in a row, so "- - 1" yields 1.
      return -read_float();
    } catch (...) {
      step_back(sign);
      throw;
    }
  }
  if (!in_line() || current->kind != WORD) fail("expected floating-point number");
  const qstring word = current->text;
  // Consumed before converting, so a bad word reports the token after it.
  skip();
  try {
    return to_double(word.str());
  } catch (const boost::bad_lexical_cast&) {
    fail("expected floating-point number");
  }
}

token_scanner token_scanner::read_run(bool same_column_continues) {
  if (current == end) return token_scanner(current, current, false);
  const int first_column = current->column;
  // The next token lies outside the current indent, so the result is an empty scanner and nothing
  // is consumed.
  if (!indents.empty() && !at_line_start && indents.back() >= first_column)
    return token_scanner(current, current, true);

  const token* first = current;
  const token* stop = current + 1;
  // Deeper tokens continue the run even on later lines. With tokens at columns 4, 9, 4 and 6,
  // read_line takes the first two and read_block all four; a token at or left of the enclosing
  // indent ends both.
  for (; stop != end; ++stop) {
    const bool continues = stop->column > first_column || (same_column_continues && stop->column == first_column);
    if (!continues || (!indents.empty() && stop->column <= indents.back())) break;
  }
  current = stop;
  at_line_start = false;
  // A line that is not the last reports its end at the next line's first token.
  return token_scanner(first, stop, stop != end);
}

token_scanner token_scanner::read_line() { return read_run(false); }
token_scanner token_scanner::read_block() { return read_run(true); }

// The list must not be empty, so each call needs an indent added before it.
void token_scanner::pop_indent() { indents.pop_back(); }

void token_scanner::fail(const std::string& message) const {
  // The function text is fixed so that diagnostics read the same whatever
  // the compiler's own spelling of std::string.
  static constexpr boost::source_location location(__FILE__, __LINE__,
                                                   "void corvane::token_scanner::fail(const string&) const");
  // The current token gives the position while there is one, even if it lies beyond the end of the
  // line.
  if (current != end)
    boost::throw_exception(parse_error(current->file.str(), current->line, current->column, message), location);
  boost::throw_exception(parse_error(end_file.str(), end_line, end_column, message), location);
}

}  // namespace corvane
