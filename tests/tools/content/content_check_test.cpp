// The content check as the sample's build runs it: it passes on the sample,
// and a copy of the sample with one seeded mistake (a name, a tile, a
// script) fails with the file and line of the mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <boost/filesystem.hpp>

#include "support/run_program.hpp"
#include "support/temp_folder.hpp"
#include "tools/content/output_file.hpp"

namespace corvane::content {
namespace {

using corvane::testing::temp_folder;

// The status, with what the check wrote on both outputs in `said`.
int run_check(const temp_folder& folder, std::vector<std::string> arguments, std::string& said) {
  const std::string output = (folder / "said").string();
  const std::string tool = std::string(CONTENT_TOOLS_DIR) + "/content_check";
  arguments.insert(arguments.begin(), {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", tool});
  const int status = corvane::testing::run_program(arguments, "/dev/null", output);
  said = read_input_file(output);
  return status;
}

// The sample's staged files copied below `folder`/res00.
std::string copy_of_the_sample(const temp_folder& folder) {
  const boost::filesystem::path from(CORVANE_SAMPLE_STAGE), to = folder / "res00";
  for (const auto& entry : boost::filesystem::recursive_directory_iterator(from)) {
    const boost::filesystem::path target = to / boost::filesystem::relative(entry.path(), from);
    if (boost::filesystem::is_directory(entry.path())) {
      boost::filesystem::create_directories(target);
    } else {
      boost::filesystem::create_directories(target.parent_path());
      boost::filesystem::copy_file(entry.path(), target);
    }
  }
  return to.string();
}

// Replaces the first `text` of the file at `path`: the line it stood on, 0
// when the file lacks it.
long replace_first(const std::string& path, const std::string& text, const std::string& replacement) {
  std::string content = read_input_file(path);
  const std::size_t at = content.find(text);
  if (at == std::string::npos) return 0;
  content.replace(at, text.size(), replacement);
  write_output_file(path, content);
  return 1 + std::count(content.begin(), content.begin() + static_cast<long>(at), '\n');
}

// A copy of the sample whose `file` has its first `text` replaced; `line`
// as replace_first's.
std::string seeded_copy(const temp_folder& folder, const std::string& file, const std::string& text,
                        const std::string& replacement, long& line) {
  const std::string resources = copy_of_the_sample(folder);
  line = replace_first(resources + "/" + file, text, replacement);
  return resources;
}

TEST(ContentCheck, TheSamplePasses) {
  const temp_folder folder;
  std::string said;
  const std::string maps = std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/sample/maps";
  EXPECT_EQ(run_check(folder, {CORVANE_SAMPLE_STAGE, "src/data", maps}, said), 0) << said;
  EXPECT_EQ(said, "");
}

TEST(ContentCheck, ASeededMistakeIsNamedWithItsFileAndLine) {
  struct mistake {
    const char* file;
    const char* text;         // its first place in the file is changed
    const char* replacement;
    const char* message;      // after "file:line: "
  };
  const mistake table[] = {
      {"items.txt", "appearance items 0", "appearance no_such_set 0", "unknown tile set 'no_such_set'"},
      {"areas/caverns.txt", "layer caverns_hall", "layer no_such_map", "unknown map 'no_such_map'"},
      {"areas/caverns.txt", "music tunnels", "music no_such_song", "unknown song 'no_such_song'"},
      {"cutscenes/intro.txt", "play_music main", "play_music no_such_song", "unknown song 'no_such_song'"},
      {"monsters/walker.txt", "drop_item(\"GOLD_COIN\")", "play_sound(\"no_such_sound\")",
       "unknown sound 'no_such_sound'"},
      {"monsters/walker.txt", "drop_item(\"GOLD_COIN\")", "drop_item(\"NO_SUCH_ITEM\")", "unknown item 'NO_SUCH_ITEM'"},
      {"game.txt", "player_receive(\"ICE_MAGIC\")", "player_receive(\"NO_SUCH_ITEM\")", "unknown item 'NO_SUCH_ITEM'"},
      {"areas/common.txt", "\"walker\"", "\"no_such_monster\"", "unknown monster type 'no_such_monster'"},
      {"game.txt", "caverns/entrance", "caverns/no_such_room", "unknown room 'caverns/no_such_room'"},
      {"areas/caverns.txt", "door 1 hall", "door 1 no_such_room", "unknown room 'caverns/no_such_room'"},
      {"cutscenes/intro.txt", "level caverns/entrance", "level no_such_area/entrance",
       "unknown room 'no_such_area/entrance'"},
      {"areas/caverns.txt", "door 1 hall 1", "door 1 hall 9", "room 'caverns/hall' has no entry point 9 on its map"},
      {"areas/caverns.txt", "set_room(\"caverns\"", "set_room(\"no_such_minimap\"",
       "unknown minimap 'no_such_minimap'"},
      {"cutscenes/intro.txt", "young_ilvar_walk", "no_such_set", "unknown tile set 'no_such_set'"},
      // The compiler's mistakes that name a word alone, at the word's line.
      {"monsters/bat.txt", "face_player()", "face_playr()", "no built-in or variable named 'face_playr'"},
      {"game.txt", "player_receive(\"ICE_MAGIC\")", "player_recieve(\"ICE_MAGIC\")",
       "no built-in or variable named 'player_recieve'"},
      {"monsters/bat.txt", "face_player()", "face_player(1)", "'face_player' takes 0 arguments, not 1"},
      {"areas/caverns.txt", "set_room(\"caverns\", 1)", "set_room(\"caverns\")",
       "'set_room' takes 2 arguments, not 1"},
      {"game.txt", "player_receive(\"ICE_MAGIC\")", "player_receive(\"ICE_MAGIC\", 1, 2)",
       "'player_receive' takes 1 to 2 arguments, not 3"},
      // A tile past its set's last, in each kind of file with appearances:
      // a monster's, a state's, a second layer's, an item's, a missile's
      // (whose size may come from its tile) and a particle's.
      {"monsters/walker.txt", "appearance creatures 0", "appearance creatures 40",
       "tile 40 of 'creatures' does not exist (it has 2)"},
      {"monsters/bloom.txt", "    appearance beasts 2", "    appearance beasts 6",
       "tile 6 of 'beasts' does not exist (it has 6)"},
      {"monsters/bone_warden.txt", "appearance beasts 3 -5 -2", "appearance beasts 3 -5 -2 | beasts - 1 50",
       "tile 50 of 'beasts' does not exist (it has 6)"},
      {"items.txt", "appearance items 0", "appearance items - 15", "tile 15 of 'items' does not exist (it has 15)"},
      {"missiles.txt", "appearance effects 0\n    damage 4 cold\n    width 10\n    height 10",
       "appearance effects -1\n    damage 4 cold", "tile -1 of 'effects' does not exist (it has 19)"},
      {"particles.txt", "appearance effects 12", "appearance effects 99",
       "tile 99 of 'effects' does not exist (it has 19)"},
      // A syntax error's place said once.
      {"monsters/walker.txt", "    speed = 1", "    speed = = 1", "Parse error on SYMBOL ('='): expected word"},
      {"monsters/walker.txt", "    speed = 1", "    speed = 1 `",
       "Lexer error at column 15: Unrecognized character: ` (0x60)"},
  };
  for (const mistake& m : table) {
    const temp_folder folder;
    long line = 0;
    const std::string resources = seeded_copy(folder, m.file, m.text, m.replacement, line);
    ASSERT_GT(line, 0) << m.file << ": " << m.text;
    std::string said;
    EXPECT_EQ(run_check(folder, {resources}, said), 1) << m.replacement;
    EXPECT_EQ(said, std::string(m.file) + ":" + std::to_string(line) + ": " + m.message + "\n") << m.replacement;
  }
}

// What the game's own readers reject, at the place they name.
TEST(ContentCheck, AScriptTheGameCannotReadIsNamedWithItsFileAndLine) {
  const struct {
    const char* file;
    const char* text;
    const char* replacement;
  } table[] = {
      {"game.txt", "mhp = 40", "mhp = = 40"},
      {"monsters/walker.txt", "    speed = 1", "    speed = = 1"},
      {"areas/caverns.txt", "set_room(\"caverns\", 0)", "set_room(\"caverns\" 0)"},
      {"items.txt", "    text \"A gold coin.", "    text gold \"A gold coin."},
  };
  for (const auto& m : table) {
    const temp_folder folder;
    long line = 0;
    const std::string resources = seeded_copy(folder, m.file, m.text, m.replacement, line);
    ASSERT_GT(line, 0) << m.file << ": " << m.text;
    std::string said;
    EXPECT_EQ(run_check(folder, {resources}, said), 1) << m.replacement;
    EXPECT_EQ(said.substr(0, said.find(' ')), std::string(m.file) + ":" + std::to_string(line) + ":") << said;
  }
}

// A copy of the sample's map sources below `folder`/maps, with the first
// `text` of `map` replaced and the map built again into `resources`; `line`
// as seeded_copy's.
std::string seeded_map(const temp_folder& folder, const std::string& resources, const std::string& map,
                       const std::string& text, const std::string& replacement, long& line) {
  const boost::filesystem::path from = boost::filesystem::path(std::getenv("CORVANE_SOURCE_DIR")) / "sample/maps";
  const std::string maps = (folder / "maps").string();
  boost::filesystem::create_directories(maps);
  for (const auto& entry : boost::filesystem::directory_iterator(from))
    boost::filesystem::copy_file(entry.path(), maps / entry.path().filename());
  const std::string path = maps + "/" + map + ".map";
  line = replace_first(path, text, replacement);
  if (line == 0) return maps;
  const std::string built = resources + "/maps/" + map + ".vantrel_map";
  EXPECT_EQ(corvane::testing::run_program({std::string(CONTENT_TOOLS_DIR) + "/mkmap", path, built}, "/dev/null",
                                          (folder / "mkmap said").string()),
            0);
  return maps;
}

TEST(ContentCheck, AMapsMistakeIsNamedAtItsOwnSourceLine) {
  const struct {
    const char* map;
    const char* text;
    const char* replacement;
    const char* message;  // after "file:line: "
  } table[] = {
      {"caverns_entrance", "tileset cave", "tileset deeep", "unknown tile set 'deeep'"},
      // The coin's code, which no area the map is laid out in handles.
      {"caverns_entrance", "code 0x21", "code 0x77", "map code 0x77 has no handler in area 'caverns'"},
  };
  for (const auto& m : table) {
    const temp_folder folder;
    const std::string resources = copy_of_the_sample(folder);
    long line = 0;
    const std::string maps = seeded_map(folder, resources, m.map, m.text, m.replacement, line);
    ASSERT_GT(line, 0) << m.map << ": " << m.text;
    std::string said;
    EXPECT_EQ(run_check(folder, {resources, "src/data", maps}, said), 1) << m.replacement;
    EXPECT_EQ(said, maps + "/" + m.map + ".map:" + std::to_string(line) + ": " + m.message + "\n") << m.replacement;
  }
}

TEST(ContentCheck, SourcesNameTheFilesAndAMissingTableFails) {
  const temp_folder folder;
  const std::string resources = copy_of_the_sample(folder);
  boost::filesystem::remove(resources + "/missiles.txt");
  std::string said;
  EXPECT_EQ(run_check(folder, {resources, "src/data"}, said), 1);
  EXPECT_EQ(said, "src/data/missiles.txt:0: the file is missing\n");
}

}  // namespace
}  // namespace corvane::content
