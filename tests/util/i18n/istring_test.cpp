/*
 * Checks how a key with placeholders becomes text: substitution, ordinals, plural choices, errors,
 * translated arguments and copying. The table-driven tests build an istring with with_args, then
 * call it with a string_table that supplies the language but holds no entries, so the key itself
 * serves as the template. A separate test loads real entries to show that the text and its
 * arguments go through the same table.
 */
#include "util/i18n/istring.hpp"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include "support/mo_catalogue.hpp"
#include "util/bin_istream.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

istring with_args(const char* key, const std::vector<const char*>& args) {
  istring text(key);
  for (const char* arg : args) text.add_argument(istring(arg));
  return text;
}

// A table of the language with no translations.
string_table table_for(const char* language) {
  // Both tables start at byte 28, the end of the data, so the seeks succeed and nothing is read
  // from them.
  bin_istream in(testing::mo_header(0, 28, 28), "empty.mo");
  return string_table(qstring(language), in);
}

struct evaluation {
  const char* key;
  std::vector<const char*> args;
  const char* language;
  std::string result;
};

TEST(Istring, PlaceholderLanguage) {
  // Without arguments the key comes back unparsed, so %% stays doubled; a single argument turns
  // parsing on. A numbered placeholder does not move the counter behind %s: "%s, %1, %s" with a
  // and b gives "a, a, b". Lower-case letters after # belong to the ordinal and vanish, while the
  // Q stays.
  const std::vector<evaluation> cases = {
      {"100%% done", {}, "en", "100%% done"},
      {"%s %1 %&1[", {}, "en", "%s %1 %&1["},
      {"100%%", {"x"}, "en", "100%"},
      {"%1 apples", {"3"}, "en", "3 apples"},
      {"%2-%1-%10", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "en", "b-a-j"},
      {"%s and %s", {"a", "b"}, "en", "a and b"},
      {"%s, %1, %s", {"a", "b"}, "en", "a, a, b"},
      {"%1#th.", {"21"}, "en", "21st."},
      {"%1#", {"2"}, "en", "2nd"},
      {"%1#f!", {"1"}, "fr", "1re!"},
      {"%1#Q", {"3"}, "es", "3\xC2\xBAQ"},
      {"a%xb%", {"1"}, "en", "ab"},
      {"%]%|x%]", {"1"}, "en", "x"},
      {"%&1[one file%|%1 files%]", {"1"}, "en", "one file"},
      {"%&1[one file%|%1 files%]", {"7"}, "en", "7 files"},
      {"%&1[a%|b%|c%]", {"1"}, "pl", "a"},
      {"%&1[a%|b%|c%]", {"22"}, "pl", "b"},
      {"%&1[a%|b%|c%]", {"12"}, "pl", "c"},
      {"%&1[a%|b%|c%]", {"25"}, "pl", "c"},
      {"%&1[a%|b%|c%|d%]", {"102"}, "sl", "b"},
      {"%&1[a%|b%|c%|d%]", {"103"}, "sl", "c"},
      // Arabic's form 2 has no alternative here, so nothing is written.
      {"<%&1[a%|b%]>", {"2"}, "ar", "<>"},
      // An unclosed choice runs to the end of the text.
      {"%&1[one%|many", {"5"}, "en", "many"},
      // Unselected alternatives consume no argument but still open choices.
      {"%&1[%s%|%&1[x%|y%]%]%s", {"2", "z"}, "en", "y2"},
      {"%&1[%&2[a%|b%]%|c%]|", {"1", "9"}, "en", "b|"},
  };
  for (const evaluation& c : cases)
    EXPECT_EQ(with_args(c.key, c.args)(table_for(c.language)).str(), c.result) << c.key << " / " << c.language;
}

TEST(Istring, PlaceholderFailures) {
  struct failing {
    const char* key;
    std::vector<const char*> args;
  };
  // Argument numbers start at 1, so %0 names nothing, and a choice without a number fails the same
  // way. A number too long for an integer must not wrap round to a valid index.
  const std::vector<failing> out_of_range = {
      {"%0", {"a"}}, {"%2", {"a"}}, {"%s %s %s", {"a", "b"}}, {"%99999999999999999999999", {"a"}},
      {"%&[x", {"1"}}, {"%&0[", {"1"}},
  };
  for (const failing& c : out_of_range)
    EXPECT_THROW(with_args(c.key, c.args)(table_for("en")), std::out_of_range) << c.key;

  // The argument is converted before the bracket is checked: "%&1a" with x fails here, but with 2
  // it gets as far as the missing bracket and is a parse_error below.
  const std::vector<failing> not_numbers = {{"%&1[", {"x"}}, {"%&1a", {"x"}}, {"%1#", {"1.5"}}, {"%&1[", {""}}};
  for (const failing& c : not_numbers)
    EXPECT_THROW(with_args(c.key, c.args)(table_for("en")), boost::bad_lexical_cast) << c.key;

  // A choice is opened even inside an unselected alternative, so its errors
  // show there too.
  const std::vector<failing> malformed = {{"%&1a", {"2"}}, {"%&1", {"2"}}, {"%&1[x%|%&1 y%]", {"1"}}};
  for (const failing& c : malformed) {
    try {
      with_args(c.key, c.args)(table_for("en"));
      ADD_FAILURE() << "no parse_error for " << c.key;
    } catch (const parse_error& e) {
      EXPECT_EQ(error_description(e), "") << c.key;
      EXPECT_EQ(boost::get_error_info<stream_pos_info_tag>(e), nullptr) << c.key;
    }
  }
}

TEST(Istring, ArgumentsAreTranslatedWithTheSameTable) {
  const std::string mo = testing::make_mo_catalogue({{"%1 is %2", "%2 ist %1"}, {"red", "rot"}});
  bin_istream in(mo, "de.mo");
  const string_table german(qstring("de"), in);

  istring sentence("%1 is %2");
  istring colour("red");
  istring name("Rosa");
  name.translate = false;
  // The sentence is looked up first, and its translation "%2 ist %1" then picks arguments by
  // number, which puts the colour in front.
  sentence.add_argument(name).add_argument(colour);
  EXPECT_EQ(sentence(german), qstring("rot ist Rosa"));

  // "Rosa" has no entry, so the sentence would read the same with its flag left on; "red" has one
  // and proves that the flag stops the lookup.
  istring untranslated("red");
  untranslated.translate = false;
  EXPECT_EQ(untranslated(german), qstring("red"));
  EXPECT_EQ(colour(german), qstring("rot"));
}

TEST(Istring, CopiesAreDeepAndPrintingShowsTheKeyOnly) {
  istring original("%1");
  original.add_argument(istring("a"));
  istring copy = original;
  // If the two shared their arguments, the original would now give b as well.
  copy.args[0].key = qstring("b");
  EXPECT_EQ(original(string_table()), qstring("a"));
  EXPECT_EQ(copy(string_table()), qstring("b"));

  std::ostringstream out;
  out << original;
  EXPECT_EQ(out.str(), "_(\"%1\")");
}

}  // namespace
}  // namespace corvane
