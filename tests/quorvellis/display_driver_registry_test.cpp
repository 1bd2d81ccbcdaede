/*
 * Checks the list of display drivers, which a registration object joins when it is constructed.
 * Listing and lookup by name both go from newest to oldest, with the built-in software driver
 * last. Destroying a registration empties the whole list, so the tests that create one declare a
 * registry_guard first, which makes its destructor run after theirs.
 */
#include "quorvellis/display_driver_registry.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recording_driver.hpp"

namespace corvane::quorvellis {
namespace {

// Only the address is used: no test here has a display created through it.
display_impl* make_recording(const display_settings& s) { return new testing::recording_driver(s); }

std::vector<std::string> listed_names() {
  std::vector<std::string> names;
  for (const display_driver_registration* r : list_display_drivers()) names.emplace_back(r->name);
  return names;
}

TEST(DisplayDriverRegistry, TheSoftwareDriverIsBuiltIn) {
  const display_driver_registration* software = find_display_driver("software");
  ASSERT_NE(software, nullptr);
  EXPECT_STREQ(software->name, "software");
  EXPECT_NE(software->factory, nullptr);
  // The comparison is exact.
  EXPECT_EQ(find_display_driver("Software"), nullptr);
  EXPECT_EQ(find_display_driver("software "), nullptr);
  EXPECT_EQ(find_display_driver(""), nullptr);
  EXPECT_EQ(listed_names().back(), "software");
}

TEST(DisplayDriverRegistry, TheNewestRegistrationIsListedAndFoundFirst) {
  testing::registry_guard guard;
  const std::vector<std::string> before = listed_names();
  display_driver_registration older(&make_recording, "shadowed");
  // A repeated name does not replace the older entry, which stays listed but can no longer be
  // found by name.
  display_driver_registration newer(&make_recording, "shadowed");
  display_driver_registration other(&make_recording, "other");

  std::vector<std::string> expected{"other", "shadowed", "shadowed"};
  expected.insert(expected.end(), before.begin(), before.end());
  EXPECT_EQ(listed_names(), expected);
  EXPECT_EQ(find_display_driver("shadowed"), &newer);
  EXPECT_EQ(find_display_driver("other"), &other);
}

TEST(DisplayDriverRegistry, DestroyingARegistrationEmptiesTheRegistry) {
  testing::registry_guard guard;
  {
    std::optional<display_driver_registration> temporary;
    temporary.emplace(&make_recording, "temporary");
    ASSERT_FALSE(listed_names().empty());
  }
  EXPECT_TRUE(list_display_drivers().empty());
  // The built-in entry is gone too, not just the temporary one.
  EXPECT_EQ(find_display_driver("software"), nullptr);
}

}  // namespace
}  // namespace corvane::quorvellis
