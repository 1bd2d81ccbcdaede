/*
 * Maps a number and a language code to the index of a plural form or to the text of an ordinal.
 * Both paths first turn the signed number into an unsigned 64-bit one, then switch on the id of
 * the language name. plural_index goes through a set of shared rules, so many languages can meet
 * in one formula, while the ordinal suffix is picked by the language directly. Nothing is kept
 * between calls.
 */
#include "util/i18n/language_rules.hpp"

#include <ostream>
#include <string>

#include "names/predefined_ids.hpp"

namespace corvane {
namespace {

using namespace corvane::names;

// Language codes are predefined names, so their ids identify them; a name
// interned at run time never takes a predefined id.
enum class plural_rule { one_other, zero_one_other, irish, latvian, romanian, lithuanian, slavic, czech,
                         polish, slovenian, arabic, single };

// A language left out here falls to single, which gives index 0 for every number.
plural_rule plural_rule_of(const qstring& language) {
  switch (language.id()) {
    case id_it: case id_id: case id_en: case id_bg: case id_nl: case id_es: case id_pt: case id_sv:
    case id_de: case id_nb: case id_nn: case id_da: case id_fo: case id_el: case id_fi: case id_et:
    case id_he: case id_eo: case id_tr: case id_hu:
      return plural_rule::one_other;
    case id_fr: return plural_rule::zero_one_other;
    case id_ga: return plural_rule::irish;
    case id_lv: return plural_rule::latvian;
    case id_ro: case id_mo: return plural_rule::romanian;
    case id_lt: return plural_rule::lithuanian;
    case id_ru: case id_uk: case id_be: case id_sr: case id_hr: return plural_rule::slavic;
    case id_cs: case id_sk: return plural_rule::czech;
    case id_pl: return plural_rule::polish;
    case id_sl: return plural_rule::slovenian;
    case id_ar: return plural_rule::arabic;
    default: return plural_rule::single;
  }
}

bool in_range(std::uint64_t n, std::uint64_t low, std::uint64_t high) { return n >= low && n <= high; }

std::string ordinal_suffix(std::uint64_t n, const qstring& language, bool feminine) {
  switch (language.id()) {
    case id_en:
      // Tested before the last digit, because 11, 12 and 13 take "th" although they end in 1, 2
      // and 3: 112 % 100 is 12 and gives "th", while 122 gives "nd".
      if (in_range(n % 100, 10, 19)) return "th";
      switch (n % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
      }
    case id_fr:
      if (n == 1) return feminine ? "re" : "er";
      return "e";
    case id_it: case id_es: case id_pt: case id_gl:
      return feminine ? "\xC2\xAA" : "\xC2\xBA";
    case id_nl: return "e";
    case id_ga: return "u\xCC\x81";
    case id_sv: return ":e";
    default: return ".";
  }
}

}  // namespace

int plural_index(std::int64_t number, const qstring& language) {
  const auto n = static_cast<std::uint64_t>(number);
  const std::uint64_t n10 = n % 10;
  const std::uint64_t n100 = n % 100;
  switch (plural_rule_of(language)) {
    case plural_rule::one_other: return n == 1 ? 0 : 1;
    case plural_rule::zero_one_other: return n <= 1 ? 0 : 1;
    case plural_rule::irish: return n == 1 ? 0 : n == 2 ? 1 : 2;
    case plural_rule::latvian: return n10 == 1 && n100 != 11 ? 0 : n != 0 ? 1 : 2;
    case plural_rule::romanian: return n == 1 ? 0 : n == 0 || in_range(n100, 1, 19) ? 1 : 2;
    case plural_rule::lithuanian:
      return n10 == 1 && n100 != 11 ? 0 : n10 >= 2 && !in_range(n100, 10, 19) ? 1 : 2;
    case plural_rule::slavic:
      // 21 gives 0, 22 gives 1 and 12 gives 2, since the last two digits overrule the last one for
      // 10 to 19. The Polish rule differs in that 1 alone gives 0, so 21 gives 2.
      return n10 == 1 && n100 != 11 ? 0 : in_range(n10, 2, 4) && !in_range(n100, 10, 19) ? 1 : 2;
    case plural_rule::czech: return n == 1 ? 0 : in_range(n, 2, 4) ? 1 : 2;
    case plural_rule::polish: return n == 1 ? 0 : in_range(n10, 2, 4) && !in_range(n100, 10, 19) ? 1 : 2;
    case plural_rule::slovenian: return n100 == 1 ? 0 : n100 == 2 ? 1 : in_range(n100, 3, 4) ? 2 : 3;
    case plural_rule::arabic:
      // Past 2 the last two digits decide: 103 gives 3, 111 gives 4, and 100 to 102 give 5.
      return n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : in_range(n100, 3, 10) ? 3 : n100 >= 11 ? 4 : 5;
    case plural_rule::single: break;
  }
  return 0;
}

std::ostream& operator<<(std::ostream& out, const ordinal& number) {
  // Digits and suffix come from the same unsigned value, so they agree for negative input too: -1
  // is written as 18446744073709551615, and English adds "th".
  const auto n = static_cast<std::uint64_t>(number.value);
  return out << std::to_string(n) << ordinal_suffix(n, number.language, number.style == qstring(id_f));
}

}  // namespace corvane
