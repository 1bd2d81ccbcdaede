/*
 * Checks that read_command_line returns the arguments byte for byte and throws std::runtime_error
 * when the vector is missing or ends before its count.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/platform/command_line.hpp"

namespace corvane {
namespace {

TEST(ReadCommandLine, TakesArgvAsGiven) {
  char program[] = "/bin/game";
  char option[] = "--config-dir=\xC3\xA9";
  // The null at index 2 ends the vector; the count of 3 further down runs onto it.
  char* argv[] = {program, option, nullptr};
  EXPECT_EQ(platform::read_command_line(2, argv), (std::vector<std::string>{"/bin/game", "--config-dir=\xC3\xA9"}));
  EXPECT_TRUE(platform::read_command_line(0, argv).empty());
  // Without a vector even a count of 0 is an error, whereas 0 with a real vector gives an empty
  // list.
  for (int argc : {0, 1}) {
    try {
      platform::read_command_line(argc, nullptr);
      ADD_FAILURE() << "no error without a vector";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Could not get command line!");
    }
  }
  // A vector shorter than its count.
  EXPECT_THROW(platform::read_command_line(3, argv), std::runtime_error);
}

}  // namespace
}  // namespace corvane
