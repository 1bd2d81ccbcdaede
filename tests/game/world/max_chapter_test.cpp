// The chapter reached, read from the settings file on every call.
#include "game/world/max_chapter.hpp"

#include <gtest/gtest.h>

#include "game/ui/settings_folder.hpp"

namespace corvane::vantrel {
namespace {

class MaxChapter : public testing::SettingsFolderTest {};

// Clamping applies to numbers that fit an int: 2147483647 gives 8, but one more is no number at
// all and gives 0. A sign is accepted, while blanks, trailing letters and a hex prefix make the
// whole text invalid.
TEST_F(MaxChapter, IsAWholeDecimalClampedToTheChapters) {
  struct chapter_case {
    const char* stored;
    int expected;
  };
  for (const chapter_case& c : {
           chapter_case{"3", 3}, chapter_case{"12", 8}, chapter_case{"8", 8}, chapter_case{"-3", 0},
           chapter_case{"+5", 5}, chapter_case{"0", 0}, chapter_case{"5a", 0}, chapter_case{" 5", 0},
           chapter_case{"5 ", 0}, chapter_case{"", 0}, chapter_case{"2147483647", 8},
           chapter_case{"2147483648", 0}, chapter_case{"-2147483649", 0}, chapter_case{"0x5", 0},
       }) {
    settings::set(settings::get_section("general"), "max_chapter", c.stored);
    EXPECT_EQ(max_chapter(), c.expected) << '"' << c.stored << '"';
  }
}

TEST_F(MaxChapter, AMissingKeyGivesZeroAndAFileWrittenLaterIsRead) {
  EXPECT_EQ(max_chapter(), 0);
  // Asking for the chapter must not insert the missing key into the section.
  EXPECT_EQ(settings::get_section("general").count("max_chapter"), 0u);
  // Drops the settings held so far, so that the second read starts from the file put next.
  settings::reset_for_tests();
  folder.put("config", "[general]\nmax_chapter=4\n");
  EXPECT_EQ(max_chapter(), 4);
}

}  // namespace
}  // namespace corvane::vantrel
