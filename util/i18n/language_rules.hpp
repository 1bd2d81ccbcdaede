// Plural forms and ordinal numbers by the rules of a language, the language
// given by its code as a name ("de", "fr", "pl", ...). Codes without rules
// take the first plural form and the ordinal suffix ".".
#pragma once

#include <cstdint>
#include <iosfwd>

#include "names/qstring.hpp"

namespace corvane {

// The index, from 0, of the plural form for `number` (GNU gettext's rule of
// the language). Negative numbers count as their unsigned 64-bit wrap.
int plural_index(std::int64_t number, const qstring& language);

// An ordinal number about to be written; the style "f" asks for the feminine
// form where the language has one.
struct ordinal {
  std::int64_t value;
  qstring language;
  qstring style;
};

// Writes the number in decimal (unsigned 64-bit, never locale-grouped) and
// the language's suffix.
std::ostream& operator<<(std::ostream& out, const ordinal& number);

}  // namespace corvane
