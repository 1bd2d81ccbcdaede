// The translations of one language, loaded from a GNU gettext MO catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "names/qstring.hpp"

namespace corvane {

class bin_istream;

class string_table {
 public:
  // No translations and the empty language code.
  string_table();
  // Loads the catalogue held in `in` from its first byte. An unknown magic
  // number or revision is logged and leaves the table empty; truncated or
  // inconsistent data throws (parse_error, std::length_error,
  // std::out_of_range).
  string_table(const qstring& language, bin_istream& in);

  // The translation of `key`, or `key` itself when it has none. The empty key
  // is never translated, although the catalogue header is stored under it.
  // `number` is accepted for callers that carry one and is not used.
  const qstring& lookup(const qstring& key, std::uint32_t number = 0) const;
  // The translation's text, or `text` itself when there is none.
  const std::string& lookup_text(const std::string& text) const;

  const qstring& language() const { return language_; }

 private:
  void load(bin_istream& in);

  // Source-language text to translation.
  std::unordered_map<qstring, qstring> translations;
  qstring language_;
};

}  // namespace corvane
