/*
 * Checks how the configuration folder is chosen: from the config-dir option if it has a value,
 * otherwise from SDL's preferences folder, and from the starting folder if creation fails. The
 * first test passes option values straight to find_config_dir. The others go through the
 * process-wide getters, which keep their first answer, so each runs in a fresh process and must
 * set its arguments before the first getter call.
 */
#include "core/config_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include <boost/filesystem.hpp>

#include "core/product.hpp"
#include "support/fresh_process.hpp"
#include "support/temp_folder.hpp"
#include "util/command_line.hpp"

namespace corvane {
namespace {

namespace bfs = boost::filesystem;
using testing::temp_folder;

const std::string title = product_title;

// SDL's preferences folder below the test's XDG_DATA_HOME.
std::string preferences_of(const std::string& product) {
  // The closing slash matters: SDL's folder name ends in a separator, and the tests below check
  // where it is kept and where it is dropped.
  return std::string(std::getenv("XDG_DATA_HOME")) + "/Corvane/" + product + "/";
}

// Puts a program name in front, as on a real command line, so that the first argument given is not
// taken for it.
option_values config_dir_values(const std::vector<std::string>& arguments) {
  std::vector<std::string> with_program{"program"};
  with_program.insert(with_program.end(), arguments.begin(), arguments.end());
  return option_table(with_program).values(qstring("config-dir"));
}

// The first option with a value wins, whatever its dashes: a bare -config-dir is passed over, and
// when both d1 and d2 are given, the earlier one is used. The title is appended to an option's
// folder, but SDL's folder already contains it.
TEST(FindConfigDir, TheFirstValuedOptionOrElseSdlsFolder) {
  temp_folder folder;
  const std::string d1 = (folder / "made/on/the/way/d1").string();
  const std::string d2 = (folder / "d2").string();
  struct case_t {
    std::vector<std::string> arguments;
    std::string folder;
  };
  const std::vector<case_t> cases = {
      {{}, preferences_of(title)},
      {{"--config-dir"}, preferences_of(title)},
      {{"-config-dir", "--config-dir=" + d1, "config-dir=" + d2}, d1 + "/" + title},
      {{"config-dir=" + d2, "--config-dir=" + d1}, d2 + "/" + title},
  };
  for (const case_t& c : cases) {
    const std::string arguments = c.arguments.empty() ? "" : c.arguments.front();
    EXPECT_EQ(find_config_dir(config_dir_values(c.arguments), title).string(), c.folder) << arguments;
  }
  // The option's parent chain is made, the folder itself is not.
  EXPECT_TRUE(bfs::is_directory(folder / "made/on/the/way"));
  EXPECT_FALSE(bfs::exists(d1));
}

// The cases below decide the process-wide folder: each runs in a fresh
// process.
void set_arguments(std::vector<std::string> arguments) {
  // Must come before the pointers are taken, since inserting can move the strings and leave
  // earlier pointers dangling.
  arguments.insert(arguments.begin(), "program");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  // Ends the array with a null pointer as main's argv does; the count passed below leaves it out.
  argv.push_back(nullptr);
  init_command_line(static_cast<int>(arguments.size()), argv.data());
}

// Unlike find_config_dir, the getter creates the folder. Comparing addresses shows that a second
// call returns the same stored object.
TEST(ConfigDir, TheOptionsFolderJoinedWithTheTitleIsCreated) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    temp_folder folder;
    set_arguments({"--config-dir=" + (folder / "d").string()});
    const path_t& dir = get_config_dir();
    EXPECT_EQ(dir, folder / "d" / title);
    EXPECT_TRUE(bfs::is_directory(dir));
    EXPECT_EQ(&get_config_dir(), &dir);
    EXPECT_EQ(get_config_path().to_string(), folder.root_name() + "/d/" + title);
    EXPECT_EQ(get_shared_path().to_string(), folder.root_name() + "/d/" + title + "/shared");
  });
}

// The native folder keeps its final separator, while the virtual path drops it and starts with
// ROOT. Joining config to that path must then give exactly one separator.
TEST(ConfigDir, WithoutTheOptionSdlsFolderKeepsItsSeparatorOnlyNatively) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    set_arguments({});
    EXPECT_EQ(get_config_dir().string(), preferences_of(title));
    EXPECT_TRUE(bfs::is_directory(get_config_dir()));
    const std::string folder = preferences_of(title);
    EXPECT_EQ(get_config_path().to_string(), "ROOT" + folder.substr(0, folder.size() - 1));
    EXPECT_EQ((get_config_path() / "config").to_string(), "ROOT" + folder + "config");
  });
}

// A plain file sits where the folder should go, so it can't be created and the starting folder is
// used. That result is final: a later init_config_dir with another title doesn't replace it.
TEST(ConfigDir, AFileInTheWayGivesTheStartingFolderForGood) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    temp_folder folder;
    folder.put("d/" + title, "a file");
    set_arguments({"--config-dir=" + (folder / "d").string()});
    EXPECT_EQ(get_config_dir(), bfs::initial_path());
    init_config_dir(product_identifier, "Another");
    EXPECT_EQ(get_config_dir(), bfs::initial_path());
  });
}

// get_config_path doesn't decide the folder by itself. Called too early, it stores the starting
// folder and keeps it, even after get_config_dir has settled on the option's folder, so start-up
// code has to fix the folder first.
TEST(ConfigDir, APathMadeBeforeTheFolderNamesTheStartingFolder) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    temp_folder folder;
    set_arguments({"--config-dir=" + (folder / "d").string()});
    const fs::path& early = get_config_path();
    EXPECT_EQ(early.to_string(), fs::path(bfs::initial_path()).to_string());
    EXPECT_EQ(get_config_dir(), folder / "d" / title);
    EXPECT_EQ(&get_config_path(), &early);
    EXPECT_EQ(get_config_path().to_string(), fs::path(bfs::initial_path()).to_string());
  });
}

// A repeated title returns the same object and another title a different one. The reference to the
// first must stay valid when the third title is added.
TEST(ConfigDir, AnotherTitlesFolderIsComputedOnce) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    set_arguments({});
    const fs::path& other = get_config_path_for("Other Title");
    EXPECT_EQ(other.to_string(), fs::path(path_t(preferences_of("Other Title"))).to_string());
    EXPECT_EQ(&get_config_path_for("Other Title"), &other);
    EXPECT_NE(&get_config_path_for("Third"), &other);
  });
}

}  // namespace
}  // namespace corvane
