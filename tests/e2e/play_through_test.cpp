// The sample game played through as a player would, by the scripted child
// program e2e_game, on each display driver: a new game walked, fought and
// saved from the pause menu in one process, loaded and saved again in a
// second (the game's caches and services live once per process); and the
// whole sample adventure, saved in its middle and loaded to play on to its
// conclusion. Both drivers' screenshots of the same ticks are compared.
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
const std::map<std::string, std::vector<std::string>> shots_of_run{
    {"new", {"title", "first_room", "after_kill"}},
    {"load", {"after_load"}},
    {"damaged", {"unreadable-Truncated", "unreadable-with-backup", "unsaved", "game-failure"}},
    {"command_line", {"unreadable-command-line"}}};

std::string shot_name(const std::string& driver, const std::string& run, const std::string& shot) {
  return "e2e-" + driver + "-" + run + "-" + shot + ".png";
}

// One driver's two runs in a folder of their own: the configuration
// folder, the disk audio and what the program records.
class driver_runs {
 public:
  // `settings` go on after the display's and the sound's, as more sections.
  explicit driver_runs(std::string driver, const std::string& settings = "") : driver(std::move(driver)) {
    folder.put(std::string("config/") + game_folder + "/config",
               "[display]\ndriver=" + this->driver + "\ntarget=window\n[audio]\neffects=on\nmusic=on\n" + settings);
  }

  // The program's status; what it printed goes into the failure message.
  int run(const std::string& mode, const std::vector<std::string>& arguments = {}) {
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
    std::vector<std::string> argv{E2E_GAME_PROGRAM, "--config-dir=" + (folder / "config").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const int status =
        corvane::testing::run_program(argv, "/dev/null", (folder / ("stdout-" + mode + ".txt")).string());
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
  void put_user_file(const std::string& name, const std::string& bytes) const {
    folder.put(std::string("config/") + game_folder + "/" + name, bytes);
  }
  fs::path user_path(const std::string& name) const { return folder / "config" / game_folder / name; }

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

// Every occurrence of one text replaced by another of its length.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
    bytes.replace(at, from.size(), to);
  return bytes;
}

// From the save of the first run: the saves a player's accidents leave,
// chosen from the title menu and refused one by one; a broken save whose
// backup reads, loaded from the backup and saved into a folder that cannot
// take the new file; a monster failing in its update; then a damaged save
// named on the command line.
void damaged_saves(driver_runs& runs) {
  SCOPED_TRACE(runs.driver);
  const std::string good = runs.user_file(save_file);
  ASSERT_GT(good.size(), 29u);
  std::string flipped = good, newer = good;
  for (std::size_t i = 4; i < 10; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  newer[19] = '\x15';  // version 21
  runs.put_user_file("Truncated.ilvars_doziz_savegame", good.substr(0, good.size() / 2));
  runs.put_user_file("Flipped.ilvars_doziz_savegame", flipped);
  runs.put_user_file("Newer.ilvars_doziz_savegame", newer);
  runs.put_user_file("Lost_Level.ilvars_doziz_savegame", replaced(good, "caverns/entrance", "caverns/zzzzzzzz"));
  const std::string broken = good.substr(0, 40);
  runs.put_user_file("Backed_Up.ilvars_doziz_savegame", broken);
  runs.put_user_file("Backed_Up.ilvars_doziz_savegame.bak", good);

  ASSERT_EQ(runs.run("damaged"), 0) << runs.printed;
  const std::string unreadable = "This saved game cannot be read. ";
  EXPECT_EQ(lines_of(runs.recorded("windows.txt")),
            (std::vector<std::string>{unreadable + "Error reading savegame file",
                                      unreadable + "missing serialization header",
                                      unreadable + "illegal serialization version",
                                      unreadable + "Room not found in area: 'zzzzzzzz'",
                                      unreadable + "Error reading savegame file",
                                      "The game could not be saved. Unable to open savegame file for writing: "
                                      "Is a directory",
                                      "Something went wrong; the game returns to the title."}));
  EXPECT_TRUE(runs.recorded("reserialized.bin") == good.substr(4)) << "the backup's state differs from the backup";
  EXPECT_TRUE(runs.recorded("kept_file_after_load.bin") == broken);
  EXPECT_TRUE(runs.recorded("kept_backup_after_load.bin") == good);
  EXPECT_TRUE(runs.recorded("kept_file_after_failed_save.bin") == broken);
  EXPECT_TRUE(runs.recorded("kept_file_after_failure.bin") == runs.recorded("kept_file_before_failure.bin"));
  const std::string log = runs.user_file("error_log.txt");
  EXPECT_NE(log.find("Exception while updating entities..."), std::string::npos) << log;
  EXPECT_NE(log.find("The game failed and returns to the title: the test monster's update failed"),
            std::string::npos)
      << log;

  ASSERT_EQ(runs.run("command_line", {runs.user_path("Truncated.ilvars_doziz_savegame").string()}), 0)
      << runs.printed;
  EXPECT_EQ(lines_of(runs.recorded("windows.txt")),
            std::vector<std::string>{unreadable + "Error reading savegame file"});
}

pixel_array shot(const std::string& name) {
  std::ifstream in(qt::build_tree_file(name), std::ios::binary);
  return decode_png({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// The display menu names the driver that draws it in the row of the
// rasterizer, chosen and in effect; that row's values are left out.
bool names_the_driver(const std::string& shot) { return shot == "display-menu" || shot == "display-confirm"; }
const quorvellis::rect<float> rasterizer_values{290, 200, 590, 224};

// The OpenGL driver's frames against the software driver's, shot by shot:
// at most half a percent of the pixels may differ by more than 3.
void compare_drivers(const std::string& run, const std::vector<std::string>& shots) {
  for (const std::string& name : shots) {
    SCOPED_TRACE(run + " " + name);
    const pixel_array gl = shot(shot_name("opengl2", run, name));
    const pixel_array sw = shot(shot_name("software", run, name));
    ASSERT_EQ(gl.width(), 640);
    ASSERT_EQ(gl.height(), 480);
    ASSERT_EQ(sw.width(), 640);
    ASSERT_EQ(sw.height(), 480);
    qt::tolerance_map tolerances(640, 480, qt::light_mixed);
    if (names_the_driver(name)) tolerances.set(rasterizer_values, qt::masked);
    const qt::comparison result =
        qt::compare_pictures(gl, sw, tolerances, "e2e-difference-" + run + "-" + name + ".png");
    EXPECT_LE(result.failures, 640 * 480 / 200) << "first:" << result.first;
  }
}

// Skips (fails in CI) where no OpenGL window can be had.
#define SKIP_WITHOUT_OPENGL()                                          \
  do {                                                                 \
    const qt::opened_driver probe("opengl2", qt::window_settings(64, 64)); \
    if (!probe.driver) {                                               \
      if (qt::running_in_ci()) FAIL() << probe.failure;                \
      GTEST_SKIP() << probe.failure;                                   \
    }                                                                  \
  } while (false)

TEST(PlayThrough, TheSampleIsPlayedSavedAndLoadedAlikeOnBothDrivers) {
  SKIP_WITHOUT_OPENGL();
  driver_runs software("software");
  play_through(software);
  damaged_saves(software);
  driver_runs opengl("opengl2");
  play_through(opengl);
  damaged_saves(opengl);
  if (HasFatalFailure()) return;
  for (const auto& [run, shots] : shots_of_run) compare_drivers(run, shots);
}

// The adventure's two runs on one driver: from "New Game" to the save in
// the square, and from its load to the conclusion. The child program
// checks each step on the way and stops with the reason where one fails.
void adventure(driver_runs& runs) {
  SCOPED_TRACE(runs.driver);
  ASSERT_EQ(runs.run("adventure"), 0) << runs.printed;
  const std::vector<std::string> saved = lines_of(runs.recorded("adventure_saved.txt"));
  EXPECT_NE(std::find(saved.begin(), saved.end(), "item MEDALLION_WATER_BREATHING 1 worn"), saved.end());
  EXPECT_NE(std::find(saved.begin(), saved.end(), "item FIRE_MAGIC 1"), saved.end());
  ASSERT_EQ(runs.run("adventure_load"), 0) << runs.printed;
  EXPECT_EQ(lines_of(runs.recorded("loaded.txt")), saved);
  const std::string file = runs.recorded("loaded_file.bin");
  ASSERT_GT(file.size(), 4u);
  EXPECT_TRUE(runs.recorded("reserialized.bin") == file.substr(4)) << "the state written again differs from the file";
  EXPECT_TRUE(runs.user_file_exists("completed.txt"));
  std::vector<std::string> spells = lines_of(runs.recorded("spells_seen-adventure.txt"));
  for (const std::string& sight : lines_of(runs.recorded("spells_seen-adventure_load.txt"))) spells.push_back(sight);
  for (const char* spell : {"SNOWBALL", "SPARK", "FLAME_DART", "fire beam", "DARK_BOLT", "HORIZ_COLD_BLAST",
                            "LIGHTNING_BALL", "MINOR_SPARK_0", "MINOR_SPARK_1", "MINOR_SPARK_2"})
    EXPECT_NE(std::find(spells.begin(), spells.end(), spell), spells.end()) << spell << " never seen";
}

TEST(PlayThrough, TheSampleAdventureIsPlayedToItsConclusionAlikeOnBothDrivers) {
  SKIP_WITHOUT_OPENGL();
  driver_runs software("software");
  adventure(software);
  driver_runs opengl("opengl2");
  adventure(opengl);
  if (HasFatalFailure()) return;
  for (const std::string run : {"adventure", "adventure_load"})
    compare_drivers(run, lines_of(software.recorded("shots-" + run + ".txt")));
}

// A player whose story has reached Chapter V begins a new game there and
// stands still in the bone pit: the child program counts the game's ticks
// and fails where a warden comes too soon or kills too fast.
TEST(PlayThrough, TheBonePitGivesAHeroineWhoStandsStillTime) {
  driver_runs software("software", "[general]\nmax_chapter=5\n");
  ASSERT_EQ(software.run("bone_pit"), 0) << software.printed;
  const std::vector<std::string> times = lines_of(software.recorded("bone_pit.txt"));
  ASSERT_EQ(times.size(), 3u);
  // The measured ticks, kept in the test's record.
  for (const std::string& line : times) {
    const std::size_t number = line.rfind(' ') + 1;
    RecordProperty(line.substr(0, number - 1), line.substr(number));
  }
}

}  // namespace
}  // namespace corvane::vantrel
