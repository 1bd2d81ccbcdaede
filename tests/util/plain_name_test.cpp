/*
 * Checks which names is_plain_name accepts and the exact message built for a refused one.
 */
#include "util/plain_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

TEST(PlainName, RefusesOnlyWhatCanLeaveItsFolder) {
  struct name_case {
    std::string name;
    bool plain;
  };
  // Two dots are refused only at the start: "a..b" passes, while "..hidden" fails although it
  // names no parent folder. A single leading dot is fine unless it is the whole name. The length 9
  // keeps the NUL inside the last name.
  for (const name_case& c : std::vector<name_case>{
           {"fire-dart", true},
           {"v1.2", true},
           {"slime_2", true},
           {"two words", true},
           {".hidden", true},
           {"a..b", true},
           {"", false},
           {".", false},
           {"..", false},
           {"../escaped", false},
           {"..hidden", false},
           {"sub/name", false},
           {"name/", false},
           {"sub\\name", false},
           {std::string("name\0.txt", 9), false},
       })
    EXPECT_EQ(is_plain_name(c.name), c.plain) << "'" << c.name << "'";
}

TEST(PlainName, TheRefusalSaysWhatAndWhy) {
  EXPECT_EQ(refused_name_message("Tile map", "../maps"),
            "Tile map name '../maps' is not a plain name (not empty, not \".\", no leading \"..\", no \"/\", "
            "\"\\\" or NUL byte)");
}

}  // namespace
}  // namespace corvane
