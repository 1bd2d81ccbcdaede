// The content tools as programs: usage and failure statuses, and outputs
// that are whole or absent.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "support/run_program.hpp"
#include "support/temp_folder.hpp"
#include "util/fs/res_archive.hpp"

namespace corvane::content {
namespace {

using corvane::testing::temp_folder;

int run(const temp_folder& folder, std::vector<std::string> argv) {
  argv[0] = std::string(CONTENT_TOOLS_DIR) + "/" + argv[0];
  return corvane::testing::run_program(argv, "/dev/null", (folder / "stdout").string());
}

std::vector<std::string> files_in(const temp_folder& folder) {
  std::vector<std::string> names;
  for (const auto& e : boost::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ToolPrograms, EveryToolAnswersAWrongArgumentCountWithItsUsage) {
  const temp_folder folder;
  for (const char* tool :
       {"pack", "mktileset", "mkmap", "mkfont", "mkminimap", "mkwav", "mkmodule", "mkart", "content_check"})
    EXPECT_EQ(run(folder, {tool}), 2) << tool;
}

TEST(ToolPrograms, PackTakesAFolderOrTheNamedFiles) {
  const temp_folder folder;
  folder.put("root/maps/a.txt", "map a");
  folder.put("root/b", std::string(3000, 'b'));
  ASSERT_EQ(run(folder, {"pack", (folder / "all").string(), (folder / "root").string()}), 0);
  ASSERT_EQ(run(folder, {"pack", "--legacy", (folder / "one").string(), (folder / "root").string(), "maps/a.txt"}), 0);
  fs::res_archive all((folder / "all").string()), one((folder / "one").string());
  EXPECT_EQ(all.list(""), (std::vector<std::string>{"b", "maps/a.txt"}));
  EXPECT_EQ(one.list(""), std::vector<std::string>{"maps/a.txt"});
  std::string read;
  all.read("b", read);
  EXPECT_EQ(read, std::string(3000, 'b'));
  EXPECT_LT(all.file_size("b")->second, 3000u);
}

TEST(ToolPrograms, BadInputFailsAndLeavesTheOldOutputWhole) {
  const temp_folder folder;
  folder.put("ragged.txt", "tileset t\nlegend . - - - -\ngrid\n..\n.\n");
  folder.put("out.vantrel_map", "old");
  EXPECT_EQ(run(folder, {"mkmap", (folder / "ragged.txt").string(), (folder / "out.vantrel_map").string()}), 1);
  EXPECT_EQ(folder.on_disk("out.vantrel_map"), "old");
  EXPECT_EQ(run(folder, {"pack", (folder / "out.pack").string(), (folder / "nowhere").string()}), 1);
  EXPECT_EQ(run(folder, {"mkwav", (folder / "missing.txt").string(), (folder / "x.opus").string()}), 1);
  EXPECT_EQ(files_in(folder), (std::vector<std::string>{"out.vantrel_map", "ragged.txt", "stdout"}));
}

}  // namespace
}  // namespace corvane::content
