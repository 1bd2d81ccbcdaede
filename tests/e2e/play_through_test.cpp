// The sample game played through as a player would, by the scripted child
// program e2e_game, on each display driver: a new game walked, fought and
// saved from the pause menu in one process, loaded and saved again in a
// second (the game's caches and services live once per process). Both
// drivers' screenshots of the same ticks are compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "quorvellis/opengl/opengl_fixture.hpp"
#include "quorvellis/opengl/picture_comparison.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"
#include "support/text_lines.hpp"
#include "util/image/png.hpp"

namespace corvane::vantrel {
namespace {

namespace fs = boost::filesystem;
namespace qt = corvane::quorvellis::testing;
using corvane::testing::lines_of;

constexpr char game_folder[] = "Ilvar's Doziz";
constexpr char save_file[] = "E2E_Run.ilvars_doziz_savegame";
// The shots each run takes, by run.
const std::map<std::string, std::vector<std::string>> shots_of_run{{"new", {"title", "first_room", "after_kill"}},
                                                                    {"load", {"after_load"}}};

std::string shot_name(const std::string& driver, const std::string& run, const std::string& shot) {
  return "e2e-" + driver + "-" + run + "-" + shot + ".png";
}

// One driver's two runs in a folder of their own: the configuration
// folder, the disk audio and what the program records.
class driver_runs {
 public:
  explicit driver_runs(std::string driver) : driver(std::move(driver)) {
    folder.put(std::string("config/") + game_folder + "/config",
               "[display]\ndriver=" + this->driver + "\ntarget=window\n[audio]\neffects=on\nmusic=on\n");
  }

  // The program's status; what it printed goes into the failure message.
  int run(const std::string& mode) {
    const std::string audio = (folder / ("audio-" + mode + ".raw")).string();
    const std::map<std::string, std::string> environment{
        {"CORVANE_E2E_RUN", mode},
        {"CORVANE_E2E_OUTPUT", folder.path().string()},
        {"CORVANE_E2E_SHOTS", "e2e-" + driver + "-" + mode + "-"},
        {"SDL_AUDIODRIVER", "disk"},
        {"SDL_DISKAUDIOFILE", audio},
        // SDL's X11 video leaves libdbus's session connection behind at exit.
        {"LSAN_OPTIONS", "detect_leaks=0"}};
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    if (driver == "opengl2") setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const int status = corvane::testing::run_program(
        {E2E_GAME_PROGRAM, "--config-dir=" + (folder / "config").string()}, "/dev/null",
        (folder / ("stdout-" + mode + ".txt")).string());
    for (const auto& entry : environment) unsetenv(entry.first.c_str());
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    printed = folder.on_disk("stdout-" + mode + ".txt");
    return status;
  }

  std::string user_file(const std::string& name) const {
    return folder.on_disk(std::string("config/") + game_folder + "/" + name);
  }
  bool user_file_exists(const std::string& name) const {
    return fs::exists(folder / "config" / game_folder / name);
  }
  std::string recorded(const std::string& name) const { return folder.on_disk(name); }

  const std::string driver;
  corvane::testing::temp_folder folder;
  std::string printed;
};

// Exactly these lines, each after its time and level.
::testing::AssertionResult logged_exactly(const std::string& log, const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = lines_of(log);
  bool same = lines.size() == expected.size();
  for (std::size_t i = 0; same && i < lines.size(); ++i) same = lines[i].ends_with(expected[i]);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the error log holds:\n" << log;
}

bool all_zeros(const std::string& bytes) { return bytes.find_first_not_of('\0') == std::string::npos; }

// Both runs of one driver, with everything a run leaves behind checked.
void play_through(driver_runs& runs) {
  SCOPED_TRACE(runs.driver);
  const std::string res = fs::path(E2E_GAME_PROGRAM).parent_path().string() + "/res/";
  const std::vector<std::string> error_lines{"res_archive: Unable to open file '" + res + "res01p'",
                                             "res_archive: Unable to open file '" + res + "res01'",
                                             "res_archive: Unable to open file '" + res + "res00p'",
                                             "Shutting down sound system...",
                                             "Sound system successfully shut down.",
                                             "Returning from main..."};

  ASSERT_EQ(runs.run("new"), 0) << runs.printed;
  EXPECT_TRUE(logged_exactly(runs.user_file("error_log.txt"), error_lines));
  EXPECT_TRUE(runs.user_file_exists(save_file));
  EXPECT_TRUE(runs.user_file_exists(std::string(save_file) + ".bak"));
  EXPECT_FALSE(runs.user_file_exists(std::string(save_file) + ".new"));
  EXPECT_FALSE(all_zeros(runs.recorded("audio-new.raw")));
  const std::vector<std::string> saved = lines_of(runs.recorded("saved.txt"));
  EXPECT_NE(std::find(saved.begin(), saved.end(), "item ICE_MAGIC 1 worn"), saved.end());
  EXPECT_NE(std::find(saved.begin(), saved.end(), "item GOLD_COIN 1"), saved.end());
  EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [](const std::string& l) { return l.rfind("monster ", 0) == 0; }),
            1);

  ASSERT_EQ(runs.run("load"), 0) << runs.printed;
  EXPECT_TRUE(logged_exactly(runs.user_file("error_log.txt"), error_lines));
  EXPECT_FALSE(all_zeros(runs.recorded("audio-load.raw")));
  EXPECT_EQ(lines_of(runs.recorded("loaded.txt")), saved);
  const std::string file = runs.recorded("loaded_file.bin");
  ASSERT_GT(file.size(), 4u);
  EXPECT_TRUE(runs.recorded("reserialized.bin") == file.substr(4)) << "the state written again differs from the file";
  EXPECT_TRUE(runs.user_file_exists(std::string(save_file) + ".bak"));
  EXPECT_FALSE(runs.user_file_exists(std::string(save_file) + ".new"));
}

pixel_array shot(const std::string& name) {
  std::ifstream in(qt::build_tree_file(name), std::ios::binary);
  return decode_png({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

TEST(PlayThrough, TheSampleIsPlayedSavedAndLoadedAlikeOnBothDrivers) {
  {
    const qt::opened_driver probe("opengl2", qt::window_settings(64, 64));
    if (!probe.driver) {
      if (qt::running_in_ci()) FAIL() << probe.failure;
      GTEST_SKIP() << probe.failure;
    }
  }
  driver_runs software("software");
  play_through(software);
  driver_runs opengl("opengl2");
  play_through(opengl);
  if (HasFatalFailure()) return;

  // At most half a percent of the pixels may differ by more than 3.
  for (const auto& [run, shots] : shots_of_run)
    for (const std::string& name : shots) {
      SCOPED_TRACE(run + " " + name);
      const pixel_array gl = shot(shot_name("opengl2", run, name));
      const pixel_array sw = shot(shot_name("software", run, name));
      ASSERT_EQ(gl.width(), 640);
      ASSERT_EQ(gl.height(), 480);
      ASSERT_EQ(sw.width(), 640);
      ASSERT_EQ(sw.height(), 480);
      const qt::tolerance_map tolerances(640, 480, qt::light_mixed);
      const qt::comparison result =
          qt::compare_pictures(gl, sw, tolerances, "e2e-difference-" + run + "-" + name + ".png");
      EXPECT_LE(result.failures, 640 * 480 / 200) << "first:" << result.first;
    }
}

}  // namespace
}  // namespace corvane::vantrel
