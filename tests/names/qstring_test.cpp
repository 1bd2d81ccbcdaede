#include <gtest/gtest.h>

#include "names/predefined_ids.hpp"
#include "names/predefined_names.hpp"
#include "names/qstring.hpp"

namespace corvane {
namespace {

TEST(PredefinedNames, EveryIdNamesItsListText) {
  for (int i = 0; i < predefined_name_count; ++i) {
    qstring by_id(i);
    ASSERT_EQ(by_id.id(), i);
    ASSERT_EQ(by_id.str(), predefined_names[static_cast<std::size_t>(i)]);
    ASSERT_EQ(qstring(std::string(predefined_names[static_cast<std::size_t>(i)])), by_id);
  }
  EXPECT_EQ(qstring("R").id(), names::id_R);
  EXPECT_EQ(qstring("hD").id(), 284);
  EXPECT_EQ(qstring("ar").id(), 1194);
  EXPECT_THROW(qstring(1195), std::out_of_range);
  EXPECT_THROW(qstring(-1), std::out_of_range);
}

TEST(QstringHash, MatchesTheStoredFormula) {
  struct Case {
    std::string text;
    std::uint32_t hash;
  };
  const Case cases[] = {{"a", 0x3079bd91u}, {"abc", 0x6e3db744u}, {"\xC3", 0x7053d1afu}, {"", 0u}};
  for (const Case& c : cases) EXPECT_EQ(qstring(c.text).hash(), c.hash) << c.text;
}

}  // namespace
}  // namespace corvane
