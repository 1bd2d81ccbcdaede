// The main of every test executable: fixes the environment the tests run in
// before any test starts, so no test reads the real home folder or opens a
// real window or sound card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  const std::string build_dir = CORVANE_TEST_BUILD_DIR;
  const std::string home = build_dir + "/test-home";
  std::filesystem::create_directories(home + "/data");
  // A caller (the virtual-display run) may choose other drivers.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  // Mesa keeps its shader cache there; without it, in the real home folder,
  // which it finds through the password database rather than HOME.
  setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
  setenv("CORVANE_BUILD_DIR", build_dir.c_str(), 1);
  setenv("CORVANE_SOURCE_DIR", CORVANE_TEST_SOURCE_DIR, 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
