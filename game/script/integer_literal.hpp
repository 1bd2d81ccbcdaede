// Integer literals of the data files, read through a token cursor.
#pragma once

#include "game/script/token_cursor.hpp"

namespace corvane::vantrel {

// Any number of "-" symbols, then a word: decimal digits, or "0x" and at
// least one hexadecimal digit (reading stops at the first other character:
// "0x1g" is 1). Values above 2147483647 fail; each "-" negates once more,
// wrapping in 32 bits. Throws parse_error "expected word", "Illegal hex
// literal" or "Expected numeric literal", naming the token after the word.
int parse_integer(token_cursor& cursor);

}  // namespace corvane::vantrel
