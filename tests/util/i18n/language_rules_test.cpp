/*
 * Pins down which plural form a number selects in each language and how ordinals are written. The
 * plural test is a matrix: a row of expected forms for each group of languages, a column for each
 * number in boundaries, matched by index. The ordinal tests stream a value and compare bytes, so
 * suffixes outside ASCII appear as UTF-8 escapes.
 */
#include "util/i18n/language_rules.hpp"

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Adding or moving a number here means changing every forms row, since columns match by position
// alone.
constexpr std::array<std::int64_t, 11> boundaries = {0, 1, 2, 5, 11, 12, 21, 22, 25, 102, 103};

struct rule_group {
  std::vector<const char*> languages;
  // A row with too few values still compiles: the rest become 0 and count as an expected form 0.
  std::array<int, 11> forms;  // at each of the boundaries
};

TEST(PluralIndex, EveryRuleGroupAtTheBoundaries) {
  // Neighbouring rules can differ in one column: at 21 Russian goes back to form 0, while Polish,
  // which keeps form 0 for 1 itself, gives 2. Both give 1 at 22 but 2 at 12.
  const std::vector<rule_group> groups = {
      {{"it", "id", "en", "bg", "nl", "es", "pt", "sv", "de", "nb", "nn", "da", "fo", "el", "fi", "et", "he",
        "eo", "tr", "hu"},
       {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {{"fr"}, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {{"ga"}, {2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
      {{"lv"}, {2, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
      {{"ro", "mo"}, {1, 0, 1, 1, 1, 1, 2, 2, 2, 1, 1}},
      {{"lt"}, {2, 0, 1, 1, 2, 2, 0, 1, 1, 1, 1}},
      {{"ru", "uk", "be", "sr", "hr"}, {2, 0, 1, 2, 2, 2, 0, 1, 2, 1, 1}},
      {{"cs", "sk"}, {2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
      {{"pl"}, {2, 0, 1, 2, 2, 2, 2, 1, 2, 1, 1}},
      {{"sl"}, {3, 0, 1, 3, 3, 3, 3, 3, 3, 1, 2}},
      {{"ar"}, {0, 1, 2, 3, 4, 4, 4, 4, 4, 5, 3}},
      // "gl" and "f" are known names, but have no plural rule.
      {{"", "gl", "f", "ja", "xx-unknown"}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const rule_group& group : groups)
    for (const char* language : group.languages)
      for (std::size_t i = 0; i < boundaries.size(); ++i)
        EXPECT_EQ(plural_index(boundaries[i], qstring(language)), group.forms[i])
            << language << " " << boundaries[i];
}

TEST(PluralIndex, NegativeNumbersWrapToUnsigned) {
  // 18446744073709551615: last digits 15.
  EXPECT_EQ(plural_index(-1, qstring("en")), 1);
  EXPECT_EQ(plural_index(-1, qstring("fr")), 1);
  // The final 5 gives Polish form 2, as for 25; the last two digits, 15, give Arabic form 4, as
  // for 11 and 12.
  EXPECT_EQ(plural_index(-1, qstring("pl")), 2);
  EXPECT_EQ(plural_index(-1, qstring("ar")), 4);
}

std::string written(std::int64_t value, const char* language, const char* style = "") {
  std::ostringstream out;
  out << ordinal{value, qstring(language), qstring(style)};
  return out.str();
}

TEST(Ordinal, SuffixesByLanguage) {
  struct case_t {
    std::int64_t value;
    const char* language;
    const char* style;
    std::string result;
  };
  // In English the last two digits decide before the last one, so 111 takes "th" although 21 takes
  // "st". The style "f" changes the French and Spanish suffixes but not the English one. An empty
  // language falls back to a full stop.
  const std::vector<case_t> cases = {
      {1, "en", "", "1st"},         {2, "en", "", "2nd"},          {3, "en", "", "3rd"},
      {4, "en", "", "4th"},         {11, "en", "", "11th"},        {12, "en", "", "12th"},
      {13, "en", "", "13th"},       {21, "en", "", "21st"},        {22, "en", "f", "22nd"},
      {111, "en", "", "111th"},     {1, "fr", "f", "1re"},         {1, "fr", "", "1er"},
      {2, "fr", "f", "2e"},         {3, "es", "f", "3\xC2\xAA"},   {3, "es", "", "3\xC2\xBA"},
      {3, "it", "m", "3\xC2\xBA"},  {3, "pt", "f", "3\xC2\xAA"},   {4, "gl", "f", "4\xC2\xAA"},
      {5, "nl", "", "5e"},          {5, "ga", "", "5u\xCC\x81"},   {5, "sv", "", "5:e"},
      {5, "de", "f", "5."},         {5, "", "", "5."},             {5, "f", "f", "5."},
      {1000000, "de", "", "1000000."}, {-1, "de", "", "18446744073709551615."},
  };
  for (const case_t& c : cases)
    EXPECT_EQ(written(c.value, c.language, c.style), c.result) << c.value << " " << c.language;
}

TEST(Ordinal, NumbersIgnoreTheStreamLocale) {
  struct grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  std::ostringstream out;
  // Plain insertion of the number would now give 1,234,567. The locale owns the facet and deletes
  // it, so the bare new needs no matching delete.
  out.imbue(std::locale(std::locale::classic(), new grouping));
  out << ordinal{1234567, qstring("en"), qstring()};
  EXPECT_EQ(out.str(), "1234567th");
}

}  // namespace
}  // namespace corvane
