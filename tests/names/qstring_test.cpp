/*
 * Pins down what a qstring handle promises: equal bytes lead to one shared node, and the empty
 * text to node zero. The tests build names from literals, strings, ids and intern, then compare
 * handles, ids, hashes and node addresses. A byte-at-a-time hash written here serves as the
 * yardstick for qstring_hash. The remaining cases cover order, embedded zero bytes, moved-from
 * handles, byte and code point access, joining and stream output.
 */
#include "names/qstring.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace corvane {
namespace {

TEST(QstringEmpty, EveryWayToTheEmptyNameGivesNodeZero) {
  const char* null_text = nullptr;
  // A null pointer counts as the empty text here, just like "" and the id 0.
  const std::vector<qstring> empties = {
      qstring(), qstring(0), qstring(""), qstring(null_text), qstring(std::string()), qstring::intern("")};
  for (const qstring& name : empties) {
    EXPECT_EQ(name, qstring());
    EXPECT_EQ(name.id(), 0);
    EXPECT_EQ(name.size(), 0u);
    EXPECT_EQ(name.hash(), 0u);
    EXPECT_TRUE(name.empty());
    EXPECT_TRUE(name.utf8_begin() == name.utf8_end());
  }
}

TEST(QstringHash, IsBoostsThirtyTwoBitStringHashOverSignedBytes) {
  struct Case {
    std::string text;
    std::uint32_t hash;
  };
  // 0xC3 read as unsigned would give 0x4c953a4d.
  const Case cases[] = {{"a", 0x3079bd91u}, {"abc", 0x6e3db744u}, {"\xC3", 0x7053d1afu}, {"", 0u}};
  // The hash kept with the name and the free function are checked against the same constant, so
  // the two cannot drift apart.
  for (const Case& c : cases) {
    EXPECT_EQ(qstring(c.text).hash(), c.hash) << c.text;
    EXPECT_EQ(qstring_hash(c.text.data(), c.text.size()), c.hash) << c.text;
  }
}

// The hash folded one byte at a time, exactly as defined; the library's loop
// is unrolled and table-driven and must give the same value for every byte
// value and every length the unrolling distinguishes.
std::uint32_t reference_hash(const std::string& text) {
  // Valid for r from 1 to 31 only: at 0 the right shift would be by 32, which is undefined for a
  // 32-bit value. The calls below use 15 and 13.
  auto rotl = [](std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
  std::uint32_t h = 0;
  for (char c : text) {
    // The cast through signed char extends the sign whatever the platform's plain char is: 0xC3
    // becomes 0xFFFFFFC3, not 0x000000C3.
    auto k = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    k *= 0xcc9e2d51u;
    k = rotl(k, 15) * 0x1b873593u;
    h ^= k;
    h = rotl(h, 13) * 5u + 0xe6546b64u;
  }
  // No length or final mixing is folded in, so an empty text leaves h at 0, the hash expected of
  // the empty name.
  return h;
}

TEST(QstringHash, MatchesTheByteAtATimeDefinitionForEveryByteAndLength) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    ASSERT_EQ(qstring_hash(text.data(), 1), reference_hash(text)) << byte;
  }
  // The fixed seed gives the same samples on each run, so a failing length can be reproduced.
  std::mt19937 random(60);
  for (std::size_t length = 0; length < 40; ++length) {
    for (int sample = 0; sample < 20; ++sample) {
      std::string text(length, '\0');
      // The cast keeps the low eight bits, so zero bytes and bytes above 0x7F turn up inside the
      // samples too.
      for (char& c : text) c = static_cast<char>(random());
      ASSERT_EQ(qstring_hash(text.data(), text.size()), reference_hash(text)) << length;
    }
  }
}

TEST(QstringOrder, IsByteOrderOfTheTextsWithUnsignedBytes) {
  struct Case {
    const char* less;
    const char* greater;
  };
  // "z" against 0xC3 is the row that tells the signedness apart: unsigned, 0x7A is below 0xC3,
  // while as a signed char 0xC3 is -61 and would sort first. "ab" before "abc" shows that a prefix
  // comes first.
  const Case cases[] = {{"", "a"}, {"ab", "abc"}, {"z", "\xC3"}, {"Z", "a"}, {"abc", "abd"}};
  for (const Case& c : cases) {
    const qstring less(c.less), greater(c.greater);
    EXPECT_LT(less, greater) << c.less << " < " << c.greater;
    EXPECT_FALSE(greater < less) << c.greater;
    EXPECT_GT(greater, less);
    EXPECT_NE(less, greater);
  }
  const qstring a("same text"), b(std::string("same text"));
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_LE(a, b);
  EXPECT_GE(a, b);
}

TEST(QstringIdentity, EqualTextsShareOneNode) {
  const qstring first("shared node text");
  const qstring second(std::string("shared node text"));
  const qstring third = qstring::intern("shared node text");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, third);
  // Comparing addresses proves that the text itself is shared; equal contents would also hold for
  // two separate copies.
  EXPECT_EQ(&first.str(), &second.str());
  EXPECT_EQ(first.id(), third.id());
  EXPECT_EQ(first.hash(), third.hash());
}

TEST(QstringIdentity, LengthCountsSoEmbeddedZeroBytesMakeOtherNames) {
  // The explicit length 5 is needed: built from the bare literal, the string would end at the zero
  // byte and hold just "ab".
  const qstring with_zero(std::string("ab\0cd", 5));
  EXPECT_EQ(with_zero.size(), 5u);
  EXPECT_NE(with_zero, qstring("ab"));
  EXPECT_EQ(with_zero, qstring(std::string("ab\0cd", 5)));
  std::ostringstream out;
  out << with_zero;
  EXPECT_EQ(out.str(), std::string("ab\0cd", 5));
}

TEST(QstringMove, MovedFromHandlesAreNotEmptyAndEqualOnlyEachOther) {
  qstring a("moved one");
  qstring b("moved two");
  // One handle is emptied by move construction and the other by move assignment, so both must
  // leave the same moved-from state for the comparison of a and b to hold.
  const qstring a_target(std::move(a));
  qstring b_target;
  b_target = std::move(b);
  EXPECT_EQ(a_target, qstring("moved one"));
  EXPECT_EQ(b_target, qstring("moved two"));
  EXPECT_FALSE(a.empty());  // NOLINT(bugprone-use-after-move): the state under test
  EXPECT_EQ(a, b);          // NOLINT(bugprone-use-after-move)
  EXPECT_NE(a, qstring());
  EXPECT_NE(a, a_target);
  // A moved-from handle can be assigned to again and then behaves like a fresh one.
  a = qstring("reassigned");
  EXPECT_EQ(a, qstring("reassigned"));
}

TEST(QstringAccess, BytesAboveSeventyFAreNegativeChars) {
  const qstring e_acute("\xC3\xA9");
  EXPECT_EQ(e_acute.size(), 2u);
  EXPECT_LT(e_acute[0], 0);
  EXPECT_EQ(e_acute[1], static_cast<char>(0xA9));
  std::vector<std::uint32_t> code_points;
  for (auto it = e_acute.utf8_begin(); it != e_acute.utf8_end(); ++it) code_points.push_back(*it);
  // Two bytes give one code point: the low five bits of 0xC3 are 3, the low six of 0xA9 are 0x29,
  // and 3 * 64 + 0x29 is 0xE9.
  EXPECT_EQ(code_points, std::vector<std::uint32_t>{0xE9});
}

TEST(QstringConcatenation, EmptyOperandsReturnTheOtherNode) {
  const qstring x("concat operand");
  EXPECT_EQ(qstring() + x, x);
  EXPECT_EQ(x + qstring(), x);
  EXPECT_EQ(qstring() + qstring(), qstring());
  EXPECT_EQ(qstring("ab") + qstring("cd"), qstring("abcd"));
}

TEST(QstringConcatenation, JoinWithUnderscoreTreatsEmptyOperandsPlainly) {
  // Unlike operator+, the join has no shortcut for empty operands: the underscore is written even
  // when both sides are empty.
  EXPECT_EQ(qstring::join_with_underscore(qstring(), qstring()), qstring("_"));
  EXPECT_EQ(qstring::join_with_underscore(qstring("a"), qstring("b")), qstring("a_b"));
  EXPECT_EQ(qstring::join_with_underscore(qstring("a"), qstring()), qstring("a_"));
}

TEST(QstringStream, WritesTheBytesAndNothingElse) {
  std::ostringstream out;
  // The bars on both sides of the empty name would expose any stray character written for it.
  out << qstring("name") << '|' << qstring() << '|';
  EXPECT_EQ(out.str(), "name||");
}

}  // namespace
}  // namespace corvane
