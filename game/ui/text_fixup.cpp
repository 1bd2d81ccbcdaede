/*
 * Shortens each three-byte sequence to two bytes in place; the search resumes after the
 * replacement, so no byte is matched twice.
 */
#include "game/ui/text_fixup.hpp"

#include <string_view>

namespace corvane::vantrel {

std::string precompose_o_diaeresis(std::string text) {
  constexpr std::string_view decomposed = "o\xcc\x88";
  constexpr std::string_view precomposed = "\xc3\xb6";
  for (std::size_t at = text.find(decomposed); at != std::string::npos;
       at = text.find(decomposed, at + precomposed.size()))
    text.replace(at, decomposed.size(), precomposed);
  return text;
}

}  // namespace corvane::vantrel
