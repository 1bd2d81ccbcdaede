#include "util/fs/project_path.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <boost/filesystem.hpp>

#include "support/log_capture.hpp"
#include "tools/content/res_archive_writer.hpp"
#include "util/fs/dir_archive.hpp"

namespace corvane::fs {
namespace {

using testing::log_capture;
using content::pack_res_archive;
namespace bfs = boost::filesystem;

// Projects of a name of their own below the real "BASE" folder (the test
// program's folder), removed again afterwards.
class ProjectPath : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& n : {project, project + "-a", project + "-b"}) {
      bfs::remove_all(on_host("data/" + n));
      bfs::remove_all(on_host("intermediate/data/" + n));
    }
    bfs::remove(on_host("res/" + project + ".brindlow"));
  }

  // The host file of a name below "BASE".
  static bfs::path on_host(const std::string& name) {
    return dynamic_cast<dir_archive&>(*get_node("BASE")->attached_archive()).resolve(name);
  }
  void put(const std::string& name, const std::string& content) {
    const bfs::path file = on_host(name);
    bfs::create_directories(file.parent_path());
    std::ofstream(file.c_str(), std::ios::binary) << content;
  }
  // "BASE/data/n|BASE/intermediate/data/n" for each name.
  static std::string folders_of(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += "BASE/data/" + n + "|BASE/intermediate/data/" + n + "|";
    return text;
  }

  // Dependencies in the tests are named after it with "-a" and "-b".
  const std::string project = "project-" + bfs::unique_path("%%%%%%%%").string();
};

TEST_F(ProjectPath, WithoutDependenciesHoldsTheFoldersAndThePackedArchive) {
  log_capture capture;
  const path p = project_path(project);
  EXPECT_EQ(p.to_string(), folders_of({project}) + "BASE/res/" + project + ".brindlow");
  EXPECT_TRUE(p.secondary_alternatives().empty());
  EXPECT_EQ(capture.texts(log_info), std::vector<std::string>{"Initializing project path: " + project});
  EXPECT_EQ(capture.texts(log_warning), std::vector<std::string>{"No dependencies.txt."});
}

TEST_F(ProjectPath, EachDependencyAddsItsTwoFoldersButNotItsOwnDependencies) {
  const std::string a = project + "-a";
  const std::string b = project + "-b";
  put("data/" + project + "/dependencies.txt", a + "\n\n" + b);
  // The first folder's file wins, and a dependency's own list is not read.
  put("intermediate/data/" + project + "/dependencies.txt", "ignored\n");
  put("data/" + a + "/dependencies.txt", "deeper\n");
  log_capture capture;
  const path p = project_path(project);
  EXPECT_EQ(p.to_string(), folders_of({project, a, b}) + "BASE/res/" + project + ".brindlow");
  EXPECT_EQ(capture.texts(log_info), (std::vector<std::string>{"Initializing project path: " + project,
                                                               "Adding to project path: " + a,
                                                               "Adding to project path: " + b}));
  EXPECT_TRUE(capture.texts(log_warning).empty());
}

TEST_F(ProjectPath, ReadsTheSecondFolderAsText) {
  put("intermediate/data/" + project + "/dependencies.txt", "\xef\xbb\xbf" "a\r\na\r\n");
  // A project listed twice gives its two folders twice: only adjacent
  // repeats collapse.
  EXPECT_EQ(project_path(project).to_string(), folders_of({project, "a", "a"}) + "BASE/res/" + project + ".brindlow");
}

TEST_F(ProjectPath, ALineCannotAddAlternativesOfItsOwn) {
  put("data/" + project + "/dependencies.txt", "x|ROOT&y\n50%\n");
  const path p = project_path(project);
  EXPECT_EQ(p.main_alternatives().size(), 7u);
  EXPECT_TRUE(p.secondary_alternatives().empty());
  EXPECT_EQ(p.main_alternatives()[2]->full_path(), "BASE/data/x|ROOT&y");
  EXPECT_EQ(p.main_alternatives()[5]->full_path(), "BASE/intermediate/data/50%");
}

// A line that would name a folder outside "BASE/data" is skipped with an
// error; plain names around it, odd as they may be, still join.
TEST_F(ProjectPath, LinesThatLeaveTheDataFolderAreSkipped) {
  const std::vector<std::string> refused = {"..", "../../etc", "/etc", "a/b", "sub\\dir", "\\server", "x/.."};
  std::string list = "..a\n";
  for (const std::string& line : refused) list += line + "\n";
  list += ".\na..b\n";
  put("data/" + project + "/dependencies.txt", list);
  log_capture capture;
  const path p = project_path(project);
  EXPECT_EQ(p.to_string(), folders_of({project, "..a", ".", "a..b"}) + "BASE/res/" + project + ".brindlow");
  std::vector<std::string> errors;
  for (const std::string& line : refused) errors.push_back("Invalid dependency name: '" + line + "'");
  EXPECT_EQ(capture.texts(log_error), errors);
}

TEST_F(ProjectPath, ThePackedArchiveComesLastAndItsListIsNotRead) {
  put("res/" + project + ".brindlow",
      pack_res_archive({{"dependencies.txt", "inside\n"}, {"both", "packed"}, {"only", "packed only"}}, {1}));
  put("data/" + project + "/both", "folder");
  log_capture capture;
  const path p = project_path(project);
  EXPECT_EQ(capture.texts(log_warning), std::vector<std::string>{"No dependencies.txt."});
  EXPECT_EQ((p / "both").read(), "folder");
  EXPECT_EQ((p / "only").read(), "packed only");
}

}  // namespace
}  // namespace corvane::fs
