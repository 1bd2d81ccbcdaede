/*
 * Checks the lookup from a damage name to its number: the nine known names give 0 to 8, and a name
 * that does not match exactly gives -1 and one error.
 */
#include <gtest/gtest.h>

#include "game/world/damage_type.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

TEST(DamageType, TheNineNamesGiveTheirTypes) {
  // The order is the expected numbering: "fire" stands at index 6, so it must give 6.
  const char* const names[] = {"cold", "electrical", "light", "physical", "drowning", "acid", "fire", "dark", "gas"};
  corvane::testing::log_capture log;
  for (int type = 0; type < 9; ++type) EXPECT_EQ(damage_type_from_name(names[type]), type) << names[type];
  EXPECT_EQ(damage_type_from_name("fire"), static_cast<int>(damage_type::fire));
  EXPECT_TRUE(log.texts(log_error).empty());
}

TEST(DamageType, AnyOtherNameIsLoggedAndGivesMinusOne) {
  // Case and a trailing space count.
  for (const char* name : {"Fire", "", "fire ", "poison"}) {
    corvane::testing::log_capture log;
    EXPECT_EQ(damage_type_from_name(name), -1) << name;
    EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Illegal damage type: '" + std::string(name) + "'"});
  }
}

}  // namespace
}  // namespace corvane::vantrel
