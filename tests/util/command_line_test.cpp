/*
 * Follows the process-wide command line from empty store to parsed table. The steps depend on
 * their order: a refused call comes first, then the one that stores, then one that must change
 * nothing, and the lookups come last.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/command_line.hpp"

namespace corvane {
namespace {

// The store and the table are process-wide and built once, so this one test
// walks their whole life.
TEST(CommandLine, StoresOnceAndBuildsTheTableFromTheStore) {
  if (!command_line_arguments().empty()) GTEST_SKIP() << "the command line was stored by an earlier test";
  // A refused call must leave the store empty, or the real one below would be ignored.
  EXPECT_THROW(init_command_line(1, nullptr), std::runtime_error);
  EXPECT_TRUE(command_line_arguments().empty());

  char program[] = "/bin/game";
  char option[] = "--config-dir=/tmp/c";
  char word[] = "play";
  char* argv[] = {program, option, word, nullptr};
  init_command_line(3, argv);
  char other[] = "-other";
  char* second[] = {program, other, nullptr};
  init_command_line(2, second);
  EXPECT_EQ(command_line_arguments(), (std::vector<std::string>{"/bin/game", "--config-dir=/tmp/c", "play"}));

  const option_values& values = command_line_option("config-dir");
  ASSERT_EQ(values.size(), 1u);
  ASSERT_TRUE(values[0]);
  EXPECT_EQ(*values[0], qstring("/tmp/c"));
  EXPECT_TRUE(command_line_option("other").empty());
  EXPECT_EQ(positional_arguments(), std::vector<qstring>{"play"});
  // One option and one positional word; the program name is not an entry.
  EXPECT_EQ(command_line_entries().size(), 2u);
}

}  // namespace
}  // namespace corvane
