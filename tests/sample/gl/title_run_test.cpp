// The real program on the sample under a real X server: it plays the intro,
// reaches the title, and a quit request from the desktop ends it cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/run_program.hpp"
#include "support/temp_folder.hpp"

// Defined in gl_leak_suppressions.cpp, which this program links.
extern "C" const char* __lsan_default_suppressions();

namespace corvane {
namespace {

std::string slurp(const boost::filesystem::path& path) {
  std::ifstream in(path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const boost::filesystem::path& path, const std::string& text) {
  boost::filesystem::create_directories(path.parent_path());
  std::ofstream(path.string()) << text;
}

TEST(SampleGame, ReachesTheTitleInAWindowAndEndsCleanlyOnSigterm) {
  const testing::temp_folder config;
  const boost::filesystem::path folder = config.path() / "Ilvar's Doziz";
  write_file(folder / "config", "[display]\ndriver=software\ntarget=window\n[audio]\neffects=off\nmusic=off\n");
  // The libraries under the window keep allocations for the life of the
  // process, as for the OpenGL tests: the game gets their suppressions
  // (gl_leak_suppressions.cpp). It allocates with operator new, so its own
  // leaks are still reported.
  const boost::filesystem::path suppressions = config.path() / "lsan.supp";
  write_file(suppressions, __lsan_default_suppressions());
  setenv("LSAN_OPTIONS", ("suppressions=" + suppressions.string() + ":print_suppressions=0").c_str(), 1);

  testing::child_program game({GAME_PROGRAM, "--config-dir=" + config.path().string()}, "/dev/null",
                              (config.path() / "console.txt").string());
  ASSERT_TRUE(game.started());
  // Waits on the log, not on time: a loaded machine running a sanitizer
  // build takes its while (up to five minutes here).
  bool at_title = false;
  for (int i = 0; i < 6000 && !at_title; ++i) {
    at_title = slurp(folder / "log.txt").find("Loading tileset title...") != std::string::npos;
    if (!at_title) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  game.send_signal(SIGTERM);
  const int status = game.wait();
  const std::string log = slurp(folder / "log.txt");
  EXPECT_TRUE(at_title) << log;
  EXPECT_EQ(status, 0) << slurp(config.path() / "console.txt");
  // The window opened: no software fallback after a failed window.
  EXPECT_EQ(slurp(folder / "error_log.txt").find("Failed to open window."), std::string::npos);
  EXPECT_NE(log.find("Returning from main..."), std::string::npos) << log;
}

}  // namespace
}  // namespace corvane
