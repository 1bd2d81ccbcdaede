/*
 * Checks how command-line arguments are split into named options, positional words and an ordered
 * list of entries. Each test builds a table through one helper that supplies the program path,
 * then reads it back by name, by position or as entries. Small converters turn the results into
 * plain strings, which keep a missing value apart from an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/option_table.hpp"

namespace corvane {
namespace {

// Takes the list by value because it puts a program path in front, which the table skips.
option_table table_of(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/bin/game");
  return option_table(arguments);
}

// "-" for an occurrence without a value.
std::vector<std::string> values_text(const option_values& values) {
  std::vector<std::string> out;
  // The "=" prefix keeps an empty value, shown as "=", apart from a missing one, shown as "-".
  for (const auto& value : values) out.push_back(value ? "=" + value->str() : "-");
  return out;
}

std::vector<std::string> names_text(const std::vector<qstring>& names) { return {names.begin(), names.end()}; }

TEST(OptionTable, SplitsOptionsAndPositionalArguments) {
  const option_table table = table_of({"--config-dir=/tmp/x", "word", "-fast"});
  EXPECT_EQ(values_text(table.values("config-dir")), std::vector<std::string>{"=/tmp/x"});
  EXPECT_EQ(values_text(table.values("fast")), std::vector<std::string>{"-"});
  EXPECT_EQ(names_text(table.positional()), std::vector<std::string>{"word"});
  // Entries follow argument order across both kinds: a positional word has an empty name, and an
  // option without a value has an empty value.
  const std::vector<command_line_entry> entries{{"config-dir", "/tmp/x"}, {"", "word"}, {"fast", ""}};
  EXPECT_EQ(table.entries(), entries);
  // The program path is neither an option nor positional.
  EXPECT_TRUE(table_of({}).entries().empty());
}

TEST(OptionTable, NamesAndValuesOfEachForm) {
  struct Case {
    std::string argument;
    std::string name;
    std::vector<std::string> values;
  };
  // At most two leading dashes are removed, so "---x" is named "-x". The first "=" ends the name
  // and later ones belong to the value: "-a=b=c" gives "a" and "b=c". An "=" is enough to make an
  // option without dashes, even with an empty name, as in "=5".
  const Case cases[] = {
      {"key=value", "key", {"=value"}},
      {"=5", "", {"=5"}},
      {"--", "", {"-"}},
      {"---x", "-x", {"-"}},
      {"-a=b=c", "a", {"=b=c"}},
      {"--trailing=", "trailing", {"="}},
      {"-=", "", {"="}},
      {"--x=", "x", {"="}},
  };
  for (const Case& c : cases) {
    const option_table table = table_of({c.argument});
    EXPECT_EQ(values_text(table.values(qstring(c.name))), c.values) << c.argument;
    EXPECT_TRUE(table.positional().empty()) << c.argument;
    ASSERT_EQ(table.entries().size(), 1u) << c.argument;
    EXPECT_EQ(table.entries()[0].first, qstring(c.name)) << c.argument;
  }
  // A trailing "=" and no "=" look alike in the entries.
  EXPECT_EQ(table_of({"-x="}).entries(), table_of({"-x"}).entries());
}

TEST(OptionTable, RepeatedOptionsKeepArgumentOrder) {
  // One dash, two dashes and none all lead to the same name, so the three values land in one list.
  const option_table table = table_of({"-v=1", "--v", "v=3"});
  EXPECT_EQ(values_text(table.values("v")), (std::vector<std::string>{"=1", "-", "=3"}));
}

TEST(OptionTable, ShortArgumentsAndTheEndOfOptions) {
  // The first lone "-" ends the options: "-b" and "c=d" after it are plain words, as are the later
  // "-" and "--". A single "=" is positional too, unlike "=5". Eight arguments thus leave seven
  // entries.
  const option_table table = table_of({"x", "=", "-a", "-", "-b", "c=d", "-", "--"});
  EXPECT_EQ(names_text(table.positional()), (std::vector<std::string>{"x", "=", "-b", "c=d", "-", "--"}));
  EXPECT_EQ(values_text(table.values("a")), std::vector<std::string>{"-"});
  EXPECT_TRUE(table.values("b").empty());
  EXPECT_TRUE(table.values("c").empty());
  // Only the first "-" is dropped.
  EXPECT_EQ(table.entries().size(), 7u);
  EXPECT_TRUE(table_of({"-"}).entries().empty());
}

TEST(OptionTable, MissingNamesShareOneEmptyList) {
  const option_table first = table_of({"-a"});
  const option_table second = table_of({});
  EXPECT_TRUE(first.values("zz").empty());
  // Compares addresses, not contents: a missing name yields a reference to one shared list that
  // belongs to neither table.
  EXPECT_EQ(&first.values("zz"), &second.values("other"));
}

}  // namespace
}  // namespace corvane
