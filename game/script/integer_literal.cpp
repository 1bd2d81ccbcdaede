#include "game/script/integer_literal.hpp"

#include <cstdint>
#include <sstream>

#include <boost/lexical_cast.hpp>

namespace corvane::vantrel {

int parse_integer(token_cursor& cursor) {
  // Counted rather than recursed into, so a long run of signs needs no stack.
  bool negate = false;
  for (; cursor.is_symbol("-"); cursor.advance()) negate = !negate;
  const std::string word = cursor.expect_word();
  int value = 0;
  if (word.size() >= 3 && word.compare(0, 2, "0x") == 0) {
    // Stream extraction into int: the fail bit marks a missing digit as well
    // as a value beyond int.
    std::istringstream digits(word.substr(2));
    if (!(digits >> std::hex >> value)) throw_parse_error(cursor, "Illegal hex literal");
  } else {
    try {
      value = boost::lexical_cast<int>(word);
    } catch (const boost::bad_lexical_cast&) {
      throw_parse_error(cursor, "Expected numeric literal");
    }
  }
  // Unsigned, so that negating the least int wraps instead of overflowing.
  return negate ? static_cast<int>(0u - static_cast<std::uint32_t>(value)) : value;
}

}  // namespace corvane::vantrel
