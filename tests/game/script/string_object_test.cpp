/*
 * Checks script strings through the value interface: joining with op_add, construction from both
 * C++ string forms, and comparison. Results are read back with to_string, so the checks concern
 * content, while object references are compared only to prove that joining makes a new object.
 */
#include "game/script/string_object.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/script/operators.hpp"
#include "game/script/script_test_values.hpp"

namespace corvane::vantrel {
namespace {

using testing::make_list;

// The pointer form of the cast turns a null reference or another class into false instead of an
// exception.
bool is_string_object(const value& v) { return dynamic_cast<const string_object*>(v.object_ref().get()) != nullptr; }

TEST(script_string, concatenation_makes_a_new_string_and_keeps_the_operands) {
  const value left = make_string("ab");
  const value right = make_string("cd");
  const value sum = op_add(left, right);
  ASSERT_TRUE(is_string_object(sum));
  EXPECT_EQ(sum.to_string(), "abcd");
  EXPECT_NE(sum.object_ref(), left.object_ref());
  EXPECT_NE(sum.object_ref(), right.object_ref());
  EXPECT_EQ(left.to_string(), "ab");
  EXPECT_EQ(right.to_string(), "cd");
  EXPECT_EQ(op_add(make_string(""), make_string("")).to_string(), "");
}

TEST(script_string, both_constructors_keep_every_byte) {
  // The explicit length keeps the byte after the nul; built from the bare literal, the string
  // would end at "a".
  const std::string with_nul("a\0b", 3);
  const value from_std = make_string(with_nul);
  const value from_chars = make_string("\xc3\xa9t\xc3\xa9");
  ASSERT_TRUE(is_string_object(from_std));
  ASSERT_TRUE(is_string_object(from_chars));
  EXPECT_EQ(from_std.to_string(), with_nul);
  EXPECT_EQ(from_chars.to_string(), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(op_add(from_std, from_std).to_string(), with_nul + with_nul);
}

// The other value is turned into text first, so a list printing as [1, ab] equals the string of
// that text, and -7 equals "-7". Lengths count too: a prefix differs, and so does the same text
// with a nul after it.
TEST(script_string, equality_compares_with_the_other_values_text) {
  const struct {
    const char* label;
    value other;
    bool equal;
  } rows[] = {
      {"same text", make_string("[1, ab]"), true},
      {"list with that text", make_list({1, make_string("ab")}), true},
      {"shorter text", make_string("[1, a"), false},
      {"embedded nul", make_string(std::string("[1, ab]\0", 8)), false},
      {"integer", 7, false},
  };
  const value s = make_string("[1, ab]");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(s == row.other, row.equal);
  }
  EXPECT_TRUE(make_string("-7") == value(-7));
}

}  // namespace
}  // namespace corvane::vantrel
