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

// Takes argv by value because the bare tool name in front is replaced with its path under
// CONTENT_TOOLS_DIR. The tool's output goes to a file named stdout inside the folder, so a later
// files_in lists that file too.
int run(const temp_folder& folder, std::vector<std::string> argv) {
  argv[0] = std::string(CONTENT_TOOLS_DIR) + "/" + argv[0];
  return corvane::testing::run_program(argv, "/dev/null", (folder / "stdout").string());
}

// Sorted because directory_iterator gives no fixed order. Only the top level is read, so a
// subfolder appears as one name without its contents.
std::vector<std::string> files_in(const temp_folder& folder) {
  std::vector<std::string> names;
  for (const auto& e : boost::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The tool name alone means no arguments at all. Status 2 is kept for wrong usage, while the other
// tests expect 1 for bad input.
TEST(ToolPrograms, EveryToolAnswersAWrongArgumentCountWithItsUsage) {
  const temp_folder folder;
  for (const char* tool :
       {"pack", "mktileset", "mkmap", "mkfont", "mkminimap", "mkwav", "mkmodule", "mkart", "content_check"})
    EXPECT_EQ(run(folder, {tool}), 2) << tool;
}

// A tool run in `folder` as a modder runs it there, with relative paths:
// its status, with what it wrote on both outputs in `said`.
int run_in(const temp_folder& folder, const std::vector<std::string>& arguments, std::string& said) {
  // The first word after the script becomes $0, here the folder, and the rest become "$@", so
  // paths with spaces are never split again by the shell. exec lets the tool replace the shell,
  // which makes the returned status the tool's own, and 2>&1 joins both outputs in one stream.
  std::vector<std::string> argv{"sh", "-c", "cd \"$0\" && exec \"$@\" 2>&1", folder.path().string(),
                                std::string(CONTENT_TOOLS_DIR) + "/" + arguments.front()};
  argv.insert(argv.end(), arguments.begin() + 1, arguments.end());
  const int status = corvane::testing::run_program(argv, "/dev/null", (folder / "said").string());
  said = folder.on_disk("said");
  return status;
}

TEST(ToolPrograms, AMistakeInAnInputNamesItsFileAsGivenAndItsLine) {
  // The files are written first, then the command runs with its tool name in front, and said must
  // equal the whole output.
  struct mistake {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> command;
    std::string said;
  };
  // Lines count from 1, and comments and blank lines count too: "# first" puts the bad tile line
  // at 2. A fault of the file as a whole, such as no segments, carries no line number. The empty
  // sheet.png goes unmentioned while its tile list is wrong, so the list is reported first.
  const mistake mistakes[] = {
      {{{"maps/ragged.txt", "tileset t\nlegend . - - - -\ngrid\n..\n.\n"}},
       {"mkmap", "maps/ragged.txt", "out.vantrel_map"},
       "maps/ragged.txt:5: row of a different length\n"},
      {{{"bare.txt", "# nothing\n"}}, {"mkmap", "bare.txt", "out.vantrel_map"}, "bare.txt: the map names no tile set\n"},
      {{{"sheet.png", "not a picture"}, {"tiles.txt", "size 1 1\n"}},
       {"mktileset", "sheet.png", "tiles.txt", "out.vantrel_tileset"},
       "sheet.png: Not a png.\n"},
      {{{"sheet.png", ""}, {"tiles.txt", "# first\ntile 0 0\n"}},
       {"mktileset", "sheet.png", "tiles.txt", "out.vantrel_tileset"},
       "tiles.txt:2: the list must start with 'size WIDTH HEIGHT'\n"},
      {{{"rooms.txt", "size 4 4\nroom 2 0 1 3\n"}},
       {"mkminimap", "rooms.txt", "out.bmp", "out.txt"},
       "rooms.txt:2: inverted room rectangle\n"},
      {{{"hum.txt", "tone 440 0.1\nhum 1\n"}}, {"mkwav", "hum.txt", "out.wav"}, "hum.txt:2: unknown sound segment 'hum'\n"},
      {{{"quiet.txt", "# nothing\n"}}, {"mkwav", "quiet.txt", "out.wav"}, "quiet.txt: the sound has no segments\n"},
      {{{"tune.txt", "samples square\nrows\nC-4 X\n"}}, {"mkmodule", "tune.txt", "out.it"}, "tune.txt:3: not a note: X\n"},
      {{{"tune.txt", "samples square\nrows\n"}}, {"mkmodule", "tune.txt", "out.it"}, "tune.txt: a tune needs at least one row\n"},
      {{{"art.txt", "\npixels\n"}},
       {"mkart", "art.txt", "out.png"},
       "art.txt:2: the description must start with 'cell WIDTH HEIGHT'\n"},
      {{{"root/a", "a"}}, {"pack", "out.pack", "root", "a", "b"}, "pack: cannot read root/b\n"},
  };
  // A fresh folder for each case keeps files that share a name, such as tune.txt, from reaching
  // the next one.
  for (const mistake& m : mistakes) {
    const temp_folder folder;
    for (const auto& [name, content] : m.files) folder.put(name, content);
    std::string said;
    EXPECT_EQ(run_in(folder, m.command, said), 1) << m.command.front();
    EXPECT_EQ(said, m.said) << m.command.front();
  }
}

TEST(ToolPrograms, AFontFreeTypeCannotReadIsNamed) {
  const temp_folder folder;
  folder.put("broken.ttf", "not a font");
  std::string said;
  EXPECT_EQ(run_in(folder, {"mkfont", "out.fnt", "broken.ttf"}, said), 1);
  // Only the prefix is fixed; the reason that follows it may be worded in any way.
  EXPECT_TRUE(said.starts_with("broken.ttf: ")) << said;
}

TEST(ToolPrograms, PackTakesAFolderOrTheNamedFiles) {
  const temp_folder folder;
  folder.put("root/maps/a.txt", "map a");
  folder.put("root/b", std::string(3000, 'b'));
  ASSERT_EQ(run(folder, {"pack", (folder / "all").string(), (folder / "root").string()}), 0);
  // Names after the root limit the archive to those files, so b stays out of this one though it
  // lies in the same root.
  ASSERT_EQ(run(folder, {"pack", "--legacy", (folder / "one").string(), (folder / "root").string(), "maps/a.txt"}), 0);
  fs::res_archive all((folder / "all").string()), one((folder / "one").string());
  EXPECT_EQ(all.list(""), (std::vector<std::string>{"b", "maps/a.txt"}));
  EXPECT_EQ(one.list(""), std::vector<std::string>{"maps/a.txt"});
  std::string read;
  all.read("b", read);
  EXPECT_EQ(read, std::string(3000, 'b'));
  // The second member is the stored size: 3000 equal bytes read back whole above yet take less
  // room in the archive, which shows they were compressed.
  EXPECT_LT(all.file_size("b")->second, 3000u);
}

TEST(ToolPrograms, BadInputFailsAndLeavesTheOldOutputWhole) {
  const temp_folder folder;
  folder.put("ragged.txt", "tileset t\nlegend . - - - -\ngrid\n..\n.\n");
  folder.put("out.vantrel_map", "old");
  // The grid's second row has one cell against two in the first, so the tool fails while an older
  // output already stands under the target name.
  EXPECT_EQ(run(folder, {"mkmap", (folder / "ragged.txt").string(), (folder / "out.vantrel_map").string()}), 1);
  EXPECT_EQ(folder.on_disk("out.vantrel_map"), "old");
  EXPECT_EQ(run(folder, {"pack", (folder / "out.pack").string(), (folder / "nowhere").string()}), 1);
  EXPECT_EQ(run(folder, {"mkwav", (folder / "missing.txt").string(), (folder / "x.opus").string()}), 1);
  // The exact listing also rules out leftovers under other names, such as a temporary or
  // half-written output. The stdout entry comes from run itself.
  EXPECT_EQ(files_in(folder), (std::vector<std::string>{"out.vantrel_map", "ragged.txt", "stdout"}));
}

}  // namespace
}  // namespace corvane::content
