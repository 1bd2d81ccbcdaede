// User-visible text kept in the source language and translated only when it
// is shown. The translated text may hold placeholders for the arguments:
//   %%        a percent sign
//   %s        the next argument (arguments of unselected alternatives are
//             not consumed)
//   %N        argument N, counted from 1
//   %N#style  argument N as an ordinal number; style "f" is feminine
//   %&N[ a %| b %| c %]
//             the alternative chosen by the plural form of argument N
// Any other byte after "%" is dropped with it. Placeholders are processed
// only when the string has arguments.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "names/qstring.hpp"
#include "util/i18n/language_rules.hpp"
#include "util/i18n/string_table.hpp"

namespace corvane {

class istring {
 public:
  explicit istring(const qstring& key);
  explicit istring(const char* key);

  // Appends a copy; returns *this so calls chain.
  istring& add_argument(const istring& argument);

  // The text in the table's language with the arguments filled in, each
  // argument evaluated against the same table. Throws std::out_of_range for
  // a missing argument, boost::bad_lexical_cast when a number is expected
  // and the argument is none, parse_error when "%&N" lacks its "[".
  qstring operator()(const string_table& table) const;

  // The source-language text, the catalogue key.
  qstring key;
  // false: the key is shown as it stands.
  bool translate = true;
  // Handed to the catalogue look-up, which does not use it.
  std::uint32_t number = 0;
  std::vector<istring> args;
};

// Writes _("key"); the arguments are not written.
std::ostream& operator<<(std::ostream& out, const istring& text);

}  // namespace corvane
