// Room for the tokens of a text about to be lexed.
#pragma once

#include <cstddef>
#include <vector>

#include "game/script/token.hpp"

namespace corvane::vantrel {

// Makes room for `count` more tokens. Growth stays geometric for callers
// that append many texts to one vector. A vector of many megabytes is mapped
// anew by the allocator for every file and each of its pages faults on the
// lexer's first write, which costs more than lexing the page's tokens: its
// unwritten room asks the system for huge pages, a fault per 2 MB.
void reserve_tokens(std::vector<token>& tokens, std::size_t count);

}  // namespace corvane::vantrel
