#include "core/runner.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>
#include <iterator>
#include <string>
#include <vector>

#include "support/fresh_process.hpp"
#include "support/log_capture.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"
#include "support/text_lines.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

using testing::lines_of;

// The cases of run_main each run in a fresh process, so the once-only
// command line and date option start fresh in every test.
int run(std::vector<std::string> args, int (*entry)()) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return run_main(static_cast<int>(args.size()), argv.data(), entry);
}

TEST(Runner, ReturnsTheEntryStatusAfterTheServicesStop) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    testing::log_capture captured;
    EXPECT_EQ(run({"game"}, [] { return 7; }), 7);
    EXPECT_TRUE(captured.contains(2, "All systems initialized."));
    EXPECT_TRUE(captured.contains(2, "All systems shut down."));
  });
}

TEST(Runner, AReportedErrorEndsWithStatusOneAndAQuitWithZero) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    testing::log_capture captured;
    EXPECT_EQ(run({"game"}, []() -> int { BOOST_THROW_EXCEPTION(data_error("Invalid sha512 checksum on file a")); }),
              1);
    // The report's what() line names the failure, not the bare base class.
    EXPECT_TRUE(captured.contains(4, "std::exception::what: Invalid sha512 checksum on file a"));
    EXPECT_EQ(run({"game"}, []() -> int { BOOST_THROW_EXCEPTION(quit_exception()); }), 0);
  });
}

TEST(Runner, InvalidDatesAreLoggedAndStartUpGoesOn) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    testing::log_capture captured;
    EXPECT_EQ(run({"game", "--date=2000-02-30", "--date="}, [] { return 3; }), 3);
    EXPECT_EQ(captured.count("Invalid date: '"), 2u);
  });
}

TEST(Runner, ADateMovesTheClock) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    run({"game", "--date=2000-01-01"}, [] { return 0; });
    EXPECT_EQ(local_time_now().date(), boost::gregorian::date(2000, 1, 1));
  });
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh "--config-dir" per test, so files of an earlier run cannot pass
// for this one's.
struct config_dir_fixture {
  testing::temp_folder root;
  std::string option() const { return "--config-dir=" + root.path().string(); }
  std::string file(const std::string& name) const { return (root.path() / "Ilvar's Doziz" / name).string(); }
};

// The game with the sample beside it, run until its log shows the window
// open, then asked to quit as the desktop asks (SIGTERM, which SDL turns
// into a quit request, as for a closed window). Its exit status.
int run_until_the_window_opens(const config_dir_fixture& config, std::vector<std::string> arguments,
                               const std::string& stdout_file = "/dev/null") {
  arguments.insert(arguments.begin(), {GAME_PROGRAM, config.option()});
  testing::child_program game(arguments, "/dev/null", stdout_file);
  // Generous: a loaded machine running a sanitizer build is slow.
  for (int i = 0; i < 3000 && slurp(config.file("log.txt")).find("display settings loaded.") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  game.send_signal(SIGTERM);
  return game.wait();
}

TEST(GameProgram, VersionQueryAnswersWithoutStartingUp) {
  const std::string out = std::string(CORVANE_TEST_OUTPUT_DIR) + "/version.txt";
  struct Case {
    std::vector<std::string> args;
    bool answers;
  };
  const Case cases[] = {{{"--version"}, true}, {{"-version"}, true},   {{"x", "-v"}, true},
                        {{"-V"}, false},       {{"--v"}, false},       {{"-versionx"}, false}};
  for (const Case& c : cases) {
    const config_dir_fixture config;
    if (c.answers) {
      std::vector<std::string> argv = {GAME_PROGRAM};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      argv.push_back(config.option());
      ASSERT_EQ(testing::run_program(argv, "/dev/null", out), 0);
    } else {
      // Not the query: the game starts.
      ASSERT_EQ(run_until_the_window_opens(config, c.args, out), 0) << c.args.back();
    }
    const std::string text = slurp(out);
    EXPECT_EQ(text.rfind("Ilvar's Doziz 3.2.4\n", 0) == 0, c.answers) << c.args.back();
    if (c.answers) {
      // The notice leads into the address on one line.
      EXPECT_EQ(text, "Ilvar's Doziz 3.2.4\nA single-player action-adventure game. No warranty of any kind. "
                      "See https://ilvars-doziz.invalid/\n");
      EXPECT_FALSE(boost::filesystem::exists(config.file("log.txt"))) << c.args.back();
    }
  }
  std::remove(out.c_str());
}

TEST(GameProgram, ANormalRunWritesBothLogFilesInTheConfigurationFolder) {
  const config_dir_fixture config;
  ASSERT_EQ(run_until_the_window_opens(config, {}), 0);
  const std::string general = slurp(config.file("log.txt"));
  // The project search path is set up before the log files open, so its
  // lines reach only the console.
  const std::vector<std::string> in_order = {"Initializing garbage collector...",
                                             "Initializing serializer...",
                                             "All systems initialized.",
                                             "In main",
                                             "display settings loaded.",
                                             "Returning from main...",
                                             "Uninitializing serializer...",
                                             "Uninitializing garbage collector...",
                                             "All systems shut down."};
  std::size_t at = 0;
  for (const std::string& line : in_order) {
    at = general.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " in\n" << general;
  }
  // The sample holds everything the start needs: the error log has only the
  // archives the sample does not ship, the OpenGL window that SDL's dummy
  // video cannot give (the display falls back to software), and the lines
  // the shut-down writes there.
  const std::vector<std::string> expected_errors = {
      "res_archive: Unable to open file", "Failed to open window.", "Shutting down sound system...",
      "Sound system successfully shut down.", "Returning from main..."};
  const std::vector<std::string> errors = lines_of(slurp(config.file("error_log.txt")));
  EXPECT_FALSE(errors.empty());
  for (const std::string& line : errors) {
    bool expected = false;
    for (const std::string& e : expected_errors) expected = expected || line.find(e) != std::string::npos;
    EXPECT_TRUE(expected) << line;
  }
}

TEST(GameProgram, ErrorsReachTheErrorLogOnly) {
  const config_dir_fixture config;
  ASSERT_EQ(run_until_the_window_opens(config, {"--date=2000-02-30"}), 0);
  const std::string errors = slurp(config.file("error_log.txt"));
  EXPECT_NE(errors.find("Invalid date: '"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("All systems initialized."), std::string::npos) << errors;
  EXPECT_NE(slurp(config.file("log.txt")).find("Invalid date: '"), std::string::npos);
}

}  // namespace
}  // namespace corvane
