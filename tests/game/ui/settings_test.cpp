/*
 * Exercises the settings store against real files in a fresh folder for each test. The first
 * access loads the file named config and, if it held any pairs, rewrites it in canonical form; a
 * later set changes one value and writes the whole store by way of config.new. Problems show up as
 * log entries, not exceptions, so the tests compare exact lists of logged texts. The store is
 * shared by the process and loads once, so a file has to be in place before the first get_section.
 */
#include "game/ui/settings.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <boost/filesystem.hpp>

#include "settings_folder.hpp"
#include "support/log_capture.hpp"
#include "support/memory_bound.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {
namespace {

using SettingsStore = testing::SettingsFolderTest;

// A missing file is a warning, not an error: an empty one is created, and a key that was never
// stored reads as an empty string.
TEST_F(SettingsStore, MissingFileIsCreatedEmpty) {
  corvane::testing::log_capture logged;
  settings::section& general = settings::get_section("general");
  EXPECT_EQ(settings::get(general, "max_chapter"), "");
  EXPECT_EQ(logged.texts(log_warning), std::vector<std::string>{"Config file not found.  Attempting to create..."});
  EXPECT_TRUE(logged.texts(log_error).empty());
  EXPECT_EQ(config_file(), "");
  // get never inserts, get_section inserts without saving.
  EXPECT_TRUE(general.empty());
  EXPECT_EQ(config_file(), "");
}

TEST_F(SettingsStore, UnreadableFolderLeavesAnEmptyStoreAndIsTriedOnce) {
  // The folder itself does not exist, so creating the file fails as well and the error follows the
  // warning.
  user_data_directory() = folder / "missing";
  corvane::testing::log_capture logged;
  EXPECT_EQ(settings::get(settings::get_section("display"), "driver"), "");
  boost::filesystem::create_directories(folder / "missing");
  // A valid file now appears, but the second read still gives an empty string and the log gains
  // nothing, which shows that a failed load is not repeated.
  folder.put("missing/config", "[display]\ndriver=software\n");
  EXPECT_EQ(settings::get(settings::get_section("display"), "driver"), "");
  EXPECT_EQ(logged.texts(log_warning), std::vector<std::string>{"Config file not found.  Attempting to create..."});
  EXPECT_EQ(logged.texts(log_error), std::vector<std::string>{"Unable to open config file for reading."});
}

struct load_case {
  std::string name;
  std::string file;
  // The file after the first get_section.
  std::string rewritten;
  // Exact texts in file order; an empty list means that the load must log no error.
  std::vector<std::string> errors;
  // Section, key, value read back.
  std::vector<std::tuple<std::string, std::string, std::string>> values;
};

class SettingsLoad : public testing::SettingsFolderTest, public ::testing::WithParamInterface<load_case> {};

TEST_P(SettingsLoad, RewritesTheFileInCanonicalForm) {
  folder.put("config", GetParam().file);
  corvane::testing::log_capture logged;
  // This call triggers the load. The rewrite happens before the section asked for is inserted, so
  // "unused" appears in none of the expected files.
  settings::get_section("unused");
  EXPECT_EQ(config_file(), GetParam().rewritten);
  EXPECT_EQ(logged.texts(log_error), GetParam().errors);
  for (const auto& [section, key, value] : GetParam().values)
    EXPECT_EQ(settings::get(settings::get_section(section), key), value) << section << " / " << key;
}

// In the canonical form sections and keys are sorted and a blank line follows each section. Blank
// lines in the input are skipped without an error. A header must end in its bracket: "[x] " with a
// trailing blank is logged as invalid, and so is "plain", which has no equals sign. Blanks around
// a key belong to it, so " k " is found where "k" is not. Pairs before the first header go to the
// section with the empty name, which sorts first and is written as "[]".
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLoad,
    ::testing::Values(
        load_case{"SectionsAndKeysSorted", "[b]\nz=1\na=2\n[a]\nk=v\n", "[a]\nk=v\n\n[b]\na=2\nz=1\n\n", {}, {}},
        load_case{"CrLfLineEnds", "[b]\r\nz=1\r\n\r\na=2\r\n", "[b]\na=2\nz=1\n\n", {}, {{"b", "z", "1"}}},
        load_case{"BareCrLineEnds", "[b]\rz=1\ra=2\r", "[b]\na=2\nz=1\n\n", {}, {{"b", "a", "2"}}},
        load_case{"LastLineWithoutEnd", "[s]\nk=v", "[s]\nk=v\n\n", {}, {{"s", "k", "v"}}},
        load_case{"BlanksAreKept", "[s]\n k = v \n", "[s]\n k = v \n\n", {}, {{"s", " k ", " v "}, {"s", "k", ""}}},
        load_case{"FirstEqualsSplits", "[s]\nk=a=b\n", "[s]\nk=a=b\n\n", {}, {{"s", "k", "a=b"}}},
        load_case{"EmptyKey", "[s]\n=v\n", "[s]\n=v\n\n", {}, {{"s", "", "v"}}},
        load_case{"PairsBeforeAnyHeader", "x=1\n[s]\ny=2\n", "[]\nx=1\n\n[s]\ny=2\n\n", {}, {{"", "x", "1"}}},
        load_case{"EmptyHeaderName", "[s]\na=1\n[]\nb=2\n", "[]\nb=2\n\n[s]\na=1\n\n", {}, {}},
        load_case{"InvalidLinesAreLoggedAndDropped",
                  "[\n[x] \nplain\n[s]\nk=v\n",
                  "[s]\nk=v\n\n",
                  {"Invalid line in config file: '['", "Invalid line in config file: '[x] '",
                   "Invalid line in config file: 'plain'"},
                  {}},
        load_case{"HeaderWithoutPairsVanishes", "[empty]\n[s]\nk=v\n", "[s]\nk=v\n\n", {}, {}},
        load_case{"LaterKeyWins", "[s]\nk=1\nk=2\n", "[s]\nk=2\n\n", {}, {{"s", "k", "2"}}},
        load_case{"EqualHeadersMerge", "[s]\na=1\n[t]\nb=2\n[s]\nc=3\n", "[s]\na=1\nc=3\n\n[t]\nb=2\n\n", {}, {}},
        // Nothing stored: the file stays as it is.
        load_case{"NoPairsNoRewrite", "[only]\r\n\r\n", "[only]\r\n\r\n", {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingsStore, SetWritesTheWholeStoreAtOnce) {
  folder.put("config", "[general]\nmax_chapter=3\n");
  // This reference is used again after another section has been inserted, so the store must not
  // move its sections as it grows.
  settings::section& audio = settings::get_section("audio");
  settings::get_section("display");
  // Only the load has written so far: audio and display exist in memory but are not yet in the
  // file.
  EXPECT_EQ(config_file(), "[general]\nmax_chapter=3\n\n");
  settings::set(audio, "music", "off");
  // A section made by get_section alone is written as its header.
  EXPECT_EQ(config_file(), "[audio]\nmusic=off\n\n[display]\n\n[general]\nmax_chapter=3\n\n");
  // The new text goes to config.new, which is renamed over config, so no such file may remain
  // after a successful write.
  EXPECT_FALSE(boost::filesystem::exists(folder / "config.new"));
}

TEST_F(SettingsStore, AnUnchangedValueStillRewritesTheFile) {
  settings::section& audio = settings::get_section("audio");
  settings::set(audio, "music", "on");
  // The store does not notice this edit. The next set writes what is in memory over it, even
  // though the value it sets is the one already stored.
  folder.put("config", "edited elsewhere");
  settings::set(audio, "music", "on");
  EXPECT_EQ(config_file(), "[audio]\nmusic=on\n\n");
}

TEST_F(SettingsStore, ValueWithLineFeedIsWrittenVerbatim) {
  settings::set(settings::get_section("s"), "k", "one\ntwo");
  EXPECT_EQ(config_file(), "[s]\nk=one\ntwo\n\n");
  std::ostringstream pairs;
  // write_section gives the pairs alone, without the header or the closing blank line that the
  // file has.
  settings::write_section(pairs, settings::get_section("s"));
  EXPECT_EQ(pairs.str(), "k=one\ntwo\n");
}

struct write_failure_case {
  std::string name;
  // Runs after the store has loaded, and makes the next write fail in its own way.
  void (*block)(const corvane::testing::temp_folder& folder);
};

class SettingsWriteFailure : public testing::SettingsFolderTest,
                             public ::testing::WithParamInterface<write_failure_case> {};

TEST_P(SettingsWriteFailure, KeepsTheOldFileAndTheValueInMemory) {
  folder.put("sub/config", "[s]\r\nk=old\r\n");
  // A folder below the temporary one, so that a case can delete it whole without taking away the
  // fixture's own folder.
  user_data_directory() = folder / "sub";
  settings::section& s = settings::get_section("s");
  const std::string before = folder.on_disk("sub/config");
  // The load has already rewritten the file, so the text to be kept is the canonical one, not the
  // one with CR LF put there above.
  ASSERT_EQ(before, "[s]\nk=old\n\n");

  GetParam().block(folder);
  corvane::testing::log_capture logged;
  settings::set(s, "k", "new");
  EXPECT_EQ(logged.texts(log_error), std::vector<std::string>{"Unable to open config file for writing."});
  // The value in memory changes before the write and is not rolled back when the write fails.
  EXPECT_EQ(settings::get(s, "k"), "new");
  // With the folder gone there is no old file to keep, and on_disk gives "<missing>" for it.
  EXPECT_EQ(folder.on_disk("sub/config"), boost::filesystem::exists(folder / "sub") ? before : "<missing>");
  // Asks for a regular file, since in the second case a folder of that name is there on purpose.
  EXPECT_FALSE(boost::filesystem::is_regular_file(folder / "sub/config.new"));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SettingsWriteFailure,
    ::testing::Values(write_failure_case{"FolderGone",
                                         [](const corvane::testing::temp_folder& f) {
                                           boost::filesystem::remove_all(f / "sub");
                                         }},
                      // A folder in the way of the new file; permissions
                      // would not stop a test running as root.
                      write_failure_case{"NewFileNameTaken",
                                         [](const corvane::testing::temp_folder& f) {
                                           // The inner folder keeps config.new from being empty,
                                           // as an empty folder could be cleared away by a plain
                                           // remove.
                                           boost::filesystem::create_directories(f / "sub/config.new/inside");
                                         }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingsStore, FileThatCannotBeReplacedKeepsItsContent) {
  settings::section& s = settings::get_section("s");
  settings::set(s, "k", "v");
  // The file's name taken by a folder: the new text is written, the rename
  // fails, and nothing is left behind.
  boost::filesystem::remove(folder / "config");
  // A file cannot be renamed over a folder, so here the write gets as far as the rename, later
  // than in the cases above.
  boost::filesystem::create_directories(folder / "config/inside");
  corvane::testing::log_capture logged;
  settings::set(s, "k", "w");
  EXPECT_EQ(logged.texts(log_error), std::vector<std::string>{"Unable to open config file for writing."});
  EXPECT_TRUE(boost::filesystem::is_directory(folder / "config/inside"));
  // The finished config.new has to be removed again when the rename fails.
  EXPECT_FALSE(boost::filesystem::exists(folder / "config.new"));
}

struct not_a_file_case {
  const char* name;
  std::function<void(const corvane::testing::temp_folder&)> make;
  // Whether a later write can put a file in its place.
  bool replaced;
};

class SettingsNotAFile : public testing::SettingsFolderTest, public ::testing::WithParamInterface<not_a_file_case> {};

// A FIFO, a device or a folder where the file belongs reads as a file that
// cannot be opened: the defaults, never a wait for a writer or an endless
// read; a later write is not held up by it either. In a child with an
// alarm, so a regression fails instead of hanging.
TEST_P(SettingsNotAFile, IsRefusedWithoutBlocking) {
  // The limits stand in parentheses because the preprocessor would otherwise split the macro's
  // arguments at the commas between the braces.
  CORVANE_EXPECT_WITHIN_LIMITS((corvane::testing::child_limits{256, 0, 5}), {
    GetParam().make(folder);
    corvane::testing::log_capture logged;
    settings::section& s = settings::get_section("general");
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(logged.texts(log_warning), std::vector<std::string>{"Config file not found.  Attempting to create..."});
    EXPECT_EQ(logged.texts(log_error), std::vector<std::string>{"Unable to open config file for reading."});
    logged.clear();
    settings::set(s, "max_chapter", "2");
    if (GetParam().replaced) {
      EXPECT_TRUE(logged.texts(log_error).empty());
      // The rename replaces the FIFO or the symbolic link itself, so nothing is written into the
      // pipe or to the device behind the link.
      EXPECT_EQ(config_file(), "[general]\nmax_chapter=2\n\n");
    } else {
      // A folder cannot be replaced by a rename, so the write fails as the read did, but with the
      // text for writing.
      EXPECT_EQ(logged.texts(log_error), std::vector<std::string>{"Unable to open config file for writing."});
    }
  });
}

// The device is reached through a symbolic link, which needs no special rights, whereas making a
// device node does. A check on the link itself instead of its target would miss what this case is
// about.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsNotAFile,
    ::testing::Values(
        not_a_file_case{"Fifo", [](const auto& f) { ASSERT_EQ(::mkfifo((f / "config").c_str(), 0600), 0); }, true},
        not_a_file_case{"Device", [](const auto& f) { boost::filesystem::create_symlink("/dev/zero", f / "config"); },
                        true},
        not_a_file_case{"Folder", [](const auto& f) { boost::filesystem::create_directory(f / "config"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines are taken as they are found: 5 MB of bare carriage returns cost
// about the file, not a string each.
TEST_F(SettingsStore, FiveMegabytesOfEmptyLinesCostAboutTheFile) {
  // 5 << 20 is 5,242,880 line ends. At 32 bytes for a string object, one per line would take 160
  // MB before any text. The section after them must still be found.
  CORVANE_EXPECT_WITHIN_MEMORY(32, {
    folder.put("config", std::string(5 << 20, '\r') + "[general]\rmax_chapter=3\r");
    corvane::testing::log_capture logged;
    EXPECT_EQ(settings::get(settings::get_section("general"), "max_chapter"), "3");
    EXPECT_TRUE(logged.texts(log_error).empty());
  });
}

}  // namespace
}  // namespace corvane::vantrel
