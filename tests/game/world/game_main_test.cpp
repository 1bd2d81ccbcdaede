// The game's main run whole as a child program beside the resource archive
// it reads: the start-up and shut-down sequence in the log, the program's
// result for each way a run ends, and the title screen it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "core/product.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"
#include "support/text_lines.hpp"
#include "title_fixture.hpp"
#include "tools/content/res_archive_writer.hpp"

namespace corvane::vantrel {
namespace {

namespace fs = boost::filesystem;
using corvane::testing::lines_of;

constexpr char test_version[] = "7.1.0";
constexpr char settings_text[] = "[display]\ntarget=window\n[audio]\neffects=off\nmusic=off\n";

std::string slurp(const fs::path& file) {
  std::ifstream in(file.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The game's files for the run: the interface fixtures' fonts and frames,
// the title screen's pictures, a version and an intro that is only a
// comment.
std::vector<content::archive_entry> game_files(bool with_version) {
  std::vector<content::archive_entry> files = testing::title_screen_files();
  for (const char* name : {"fonts/default.fnt", "fonts/VeraSeBd.ttf", "tilesets/border.vantrel_tileset",
                           "tilesets/misc16x16.vantrel_tileset"})
    files.push_back({name, slurp(fs::path(CORVANE_UI_FIXTURES) / name)});
  files.push_back({"cutscenes/intro.txt", "# The story begins elsewhere.\n"});
  if (with_version) files.push_back({"version.txt", std::string(test_version) + "\n"});
  return files;
}

class GameMain : public ::testing::Test {
 protected:
  // The program in a folder of its own, so the archive beside it is the
  // one it finds.
  void SetUp() override {
    boost::system::error_code linked;
    fs::create_hard_link(GAME_SMOKE_PROGRAM, program(), linked);
    if (linked) fs::copy_file(GAME_SMOKE_PROGRAM, program());
    folder.put("config/Ilvar's Doziz/config", settings_text);
  }
  void TearDown() override { unsetenv("CORVANE_SMOKE_SCRIPT"); }

  void pack(bool with_version = true) const {
    folder.put("res/res00", content::write_res_archive(game_files(with_version)));
  }
  fs::path program() const { return folder / "game_smoke"; }

  // The game's result with the script and these arguments after the
  // configuration folder's.
  int run(const std::string& script, const std::vector<std::string>& arguments = {}) const {
    setenv("CORVANE_SMOKE_SCRIPT", script.c_str(), 1);
    std::vector<std::string> argv{program().string(), "--config-dir=" + (folder / "config").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return corvane::testing::run_program(argv, "/dev/null", (folder / "stdout.txt").string());
  }

  std::vector<std::string> log_lines(const std::string& file = "log.txt") const {
    return lines_of(slurp(folder / "config" / "Ilvar's Doziz" / file));
  }

  // Each text ends a line of the log, in this order; the first missing one
  // is named.
  ::testing::AssertionResult logged_in_order(const std::vector<std::string>& texts) const {
    const std::vector<std::string> lines = log_lines();
    std::size_t at = 0;
    for (const std::string& text : texts) {
      while (at < lines.size() && !ends_with(lines[at], text)) ++at;
      if (at == lines.size()) return ::testing::AssertionFailure() << "\"" << text << "\" not found in order";
      ++at;
    }
    return ::testing::AssertionSuccess();
  }
  bool logged(const std::string& text, const std::string& file = "log.txt") const {
    for (const std::string& line : log_lines(file))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // A line that is this text alone, after the time, tag and indentation.
  bool logged_line(const std::string& text) const {
    for (const std::string& line : log_lines())
      if (ends_with(line, " " + text)) return true;
    return false;
  }

  corvane::testing::temp_folder folder;
};

const std::vector<std::string> shut_down_after_input = {
    "Shutting down input...", "Input successfully shut down.", "Shutting down SDL...", "SDL successfully shut down.",
    "Returning from main..."};

std::vector<std::string> with_shut_down(std::vector<std::string> texts) {
  texts.insert(texts.end(), shut_down_after_input.begin(), shut_down_after_input.end());
  return texts;
}

TEST_F(GameMain, QuitFromTheTitleMenuShutsDownInOrder) {
  pack();
  EXPECT_EQ(run("quit"), 0);
  const std::string res = folder.path().string() + "/res/";
  EXPECT_TRUE(logged_in_order(with_shut_down(
      {"In main", "res_archive: Unable to open file '" + res + "res01p'",
       "res_archive: Unable to open file '" + res + "res01'", "res_archive: Unable to open file '" + res + "res00p'",
       "display settings loaded.", "Shutting down..."})));
  EXPECT_EQ(slurp(folder / "window_title.txt"), std::string(product_title) + " v" + test_version);
  EXPECT_TRUE(fs::exists(fs::path(std::getenv("CORVANE_BUILD_DIR")) / "game-title-menu.png"));
}

TEST_F(GameMain, ClosingTheWindowOnTheTitleEndsWithZeroAfterTheWholeShutDown) {
  pack();
  EXPECT_EQ(run("close"), 0);
  EXPECT_TRUE(logged_in_order(with_shut_down({"In main", "display settings loaded."})));
  // That line belongs to the ordinary end only.
  EXPECT_FALSE(logged_line("Shutting down..."));
}

TEST_F(GameMain, AMissingVersionEndsTheRunWithOneBeforeTheInputStarts) {
  pack(false);
  EXPECT_EQ(run(""), 1);
  EXPECT_TRUE(logged("version.txt", "error_log.txt"));
  EXPECT_TRUE(logged_in_order({"In main", "Shutting down SDL...", "SDL successfully shut down.",
                               "Returning from main..."}));
  EXPECT_FALSE(logged("Shutting down input..."));
  EXPECT_FALSE(logged("display settings loaded."));
}

// A sample archive cut short ends the run when its first file is missing;
// the log names the archive and why before the run's end, and the message
// the run ends with names it again.
TEST_F(GameMain, ADamagedSampleArchiveIsNamedBeforeTheRunEnds) {
  const std::string whole = content::write_res_archive(game_files(true));
  folder.put("res/res00", whole.substr(0, whole.size() / 2));
  EXPECT_EQ(run(""), 1);
  const std::string archive = folder.path().string() + "/res/res00";
  const std::string named =
      "res_archive: Damaged index in '" + archive + "': it lies past the end of the file; no entries are read";
  const std::string ending = "the archive '" + archive + "' is damaged";
  EXPECT_TRUE(logged_in_order({named, "file not found", ending, "Returning from main..."}));
  EXPECT_TRUE(logged(named, "error_log.txt"));
  EXPECT_TRUE(logged(ending, "error_log.txt"));
}

// The window that tells is closed: the run ends as any closed window does.
TEST_F(GameMain, AMissingSavegameIsToldInAWindowNotAnEndOfTheRun) {
  pack();
  folder.put("saves/config", settings_text);
  EXPECT_EQ(run("close", {(folder / "saves" / "Lost.ilvars_doziz_savegame").string()}), 0);
  EXPECT_TRUE(logged("Savegame 'Lost' cannot be read: Unable to open savegame file for reading", "error_log.txt"));
  EXPECT_TRUE(logged_in_order(with_shut_down({"display settings loaded."})));
}

TEST_F(GameMain, TheStressTestRunsBeforeTheTitleScreen) {
  pack();
  EXPECT_EQ(run("quit", {"--stress-test"}), 0);
  EXPECT_TRUE(logged_in_order(with_shut_down(
      {"display settings loaded.", "Stress testing music...", "Finished stress tests.", "Shutting down..."})));
}

}  // namespace
}  // namespace corvane::vantrel
