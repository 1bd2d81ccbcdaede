#include "core/runner.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/log_capture.hpp"
#include "support/run_program.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

// Each case runs in its own process under CTest, so the once-only command
// line and date option start fresh in every test.
int run(std::vector<std::string> args, int (*entry)()) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return run_main(static_cast<int>(args.size()), argv.data(), entry);
}

TEST(Runner, ReturnsTheEntryStatusAfterTheServicesStop) {
  testing::log_capture captured;
  EXPECT_EQ(run({"game"}, [] { return 7; }), 7);
  EXPECT_TRUE(captured.contains(2, "All systems initialized."));
  EXPECT_TRUE(captured.contains(2, "All systems shut down."));
}

TEST(Runner, AReportedErrorEndsWithStatusOneAndAQuitWithZero) {
  EXPECT_EQ(run({"game"}, []() -> int { BOOST_THROW_EXCEPTION(error("broken")); }), 1);
  EXPECT_EQ(run({"game"}, []() -> int { BOOST_THROW_EXCEPTION(quit_exception()); }), 0);
}

TEST(Runner, InvalidDatesAreLoggedAndStartUpGoesOn) {
  testing::log_capture captured;
  EXPECT_EQ(run({"game", "--date=2000-02-30", "--date="}, [] { return 3; }), 3);
  EXPECT_EQ(captured.count("Invalid date: '"), 2u);
}

TEST(Runner, ADateMovesTheClock) {
  run({"game", "--date=2000-01-01"}, [] { return 0; });
  EXPECT_EQ(local_time_now().date(), boost::gregorian::date(2000, 1, 1));
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameProgram, VersionQuery) {
  const std::string out = std::string(CORVANE_TEST_OUTPUT_DIR) + "/version.txt";
  struct Case {
    std::vector<std::string> args;
    bool answers;
  };
  const Case cases[] = {{{"--version"}, true}, {{"-version"}, true},   {{"x", "-v"}, true},
                        {{"-V"}, false},       {{"--v"}, false},       {{"-versionx"}, false}};
  for (const Case& c : cases) {
    std::vector<std::string> argv = {GAME_PROGRAM};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(testing::run_program(argv, "/dev/null", out), 0);
    const std::string text = slurp(out);
    EXPECT_EQ(text.rfind("Ilvar's Doziz 3.2.4\n", 0) == 0, c.answers) << c.args.back();
    if (c.answers) {
      EXPECT_EQ(text.back(), '\n');
    }
  }
  std::remove(out.c_str());
}

}  // namespace
}  // namespace corvane
