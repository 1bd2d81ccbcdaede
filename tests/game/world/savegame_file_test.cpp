/*
 * Exercises how a game becomes a savegame file and comes back: file names, byte layout, backup,
 * failed and killed writes, unreadable files and the menu that deletes saves. SavegameFile points
 * the user data folder at a temporary one, and its start_game sets up games told apart by their
 * gold. Faults are injected through two global hooks asked by step name. Tests of killed writes
 * run a separate program, since the writer has to die, and read its file back here. The order they
 * rely on is new save written, backup made, new save renamed into place.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <boost/filesystem.hpp>
#include <functional>
#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/serializer.hpp"
#include "game/script/value.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/state_stream.hpp"
#include "game/world/world_range.hpp"
#include "util/binary_io.hpp"
#include "util/durable_file.hpp"
#include "level_fixture.hpp"
#include "recording_actors.hpp"
#include "game/ui/loop_seams.hpp"
#include "support/memory_bound.hpp"
#include "support/menu_answers.hpp"
#include "support/temp_folder.hpp"
#include "support/world/world_harness.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;
namespace bfs = boost::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// need the difference check for existence as well.
std::string read_file(const bfs::path& file) {
  std::ifstream in(file.string(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A space becomes "_", a hyphen is doubled and an apostrophe becomes "-0". Doubling the hyphen is
// what keeps a typed hyphen apart from the start of an escape.
TEST(SaveNames, MapToFileNamesAndBack) {
  struct row {
    std::string name, file;
  };
  for (const row& r : std::vector<row>{{"Bob's bad-day", "Bob-0s_bad--day.ilvars_doziz_savegame"},
                                       {"My Game", "My_Game.ilvars_doziz_savegame"},
                                       {"v1.2", "v1.2.ilvars_doziz_savegame"}}) {
    EXPECT_EQ(game::savegame_path(r.name), r.file);
    EXPECT_EQ(game::save_name_from_path(r.file), r.name);
  }
  // These two work in one direction only: a slash is encoded as "-1", yet a file name holding that
  // escape is refused on the way back. An unknown escape such as "-9" is kept as it stands.
  EXPECT_EQ(game::savegame_path("a/b"), "a-1b.ilvars_doziz_savegame");
  EXPECT_EQ(game::save_name_from_path("x-9y.ilvars_doziz_savegame"), "x-9y");
}

// Every name typed or listed leads to its file and back.
TEST(SaveNames, NamesAndTheirFilesRoundTrip) {
  // "a-0" is the telling case: it is stored as "a--0" and so does not come back as "a'", which is
  // stored as "a-0".
  for (const std::string& name :
       strings{"a b", "a-b", "a--b", "A-", "A--", "Ab'c", "a.b", "X9", "a-0", "a-1", "ABC def", "a  -"}) {
    ASSERT_TRUE(game::valid_save_name(name)) << name;
    EXPECT_EQ(game::save_name_from_path(game::savegame_path(name)), name) << name;
  }
}

TEST(SaveNames, IllegalFileNamesAreRefused) {
  // Several of these decode to something, but to no valid name: "_-" gives a leading space, "a-1b"
  // gives "a/b", and 33 letters are one over the limit. The ".bak" name is refused so that a
  // backup is not taken for a save.
  for (const std::string& file :
       strings{"_-.ilvars_doziz_savegame", ".ilvars_doziz_savegame", "a.ilvars_doziz_savegame.bak",
               std::string(33, 'a') + ".ilvars_doziz_savegame", "a-1b.ilvars_doziz_savegame", "config", ""}) {
    try {
      game::save_name_from_path(file);
      ADD_FAILURE() << file;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Illegal savegame file name") << file;
    }
  }
  EXPECT_EQ(game::save_name_from_path(std::string(32, 'a') + ".ilvars_doziz_savegame"), std::string(32, 'a'));
  EXPECT_EQ(game::save_name_from_path("a-.ilvars_doziz_savegame"), "a-");  // a last '-' stays
}

TEST(SaveNames, ValidNamesAndTypedCharacters) {
  // A name has 1 to 32 characters and starts with a letter or digit; space, hyphen, apostrophe and
  // dot are allowed only after that.
  for (const std::string& good : strings{"a", "9 lives", "Z'x-y.z", std::string(32, '0')})
    EXPECT_TRUE(game::valid_save_name(good)) << good;
  for (const std::string& bad : strings{"", " a", "-a", "'a", ".a", "a/b", "a_b", std::string(33, 'a'), "a\xc3\xa9"})
    EXPECT_FALSE(game::valid_save_name(bad)) << bad;
  // The typing filter is separate from name validity: it refuses '9', which a valid name may hold.
  for (char c : std::string("azAZ08 -'.")) EXPECT_TRUE(game::save_name_character(c)) << c;
  for (char c : std::string("9/_\"!")) EXPECT_FALSE(game::save_name_character(c)) << c;
}

class SavegameFile : public testing::LevelTest {
 protected:
  // The map and area are put in place before find_level looks the level up. The save name decides
  // which file auto_save writes, and without auto_save_allowed it would refuse to write at all.
  void SetUp() override {
    LevelTest::SetUp();
    saved_folder = user_data_directory();
    user_data_directory() = folder.path();
    // Names of this test's own: a level cached by an earlier test may point
    // at maps that ended with that test's SDL guard.
    static int tests_so_far = 0;
    // The counter is static, so it runs on across the tests of one process, those of derived
    // fixtures included: save1, save2 and so on.
    const std::string area = "save" + std::to_string(++tests_so_far);
    put_map(area + "_map", {"......", "......", "......"});
    content.put_area(area, "name \"save land\"\nroom r:\n    layer " + area + "_map primary\n");
    game::state& s = game::current();
    s.level_name = area + "/r";
    game::set_current_level(find_level(s.level_name));
    s.save_name = "My Game";
    s.auto_save_allowed = true;
  }
  // The hooks are global and may hold references to a test's locals, so they are cleared here too,
  // in case an assertion ended the test before it cleared them itself.
  void TearDown() override {
    game::seams::savegame_step_fails = nullptr;
    corvane::seams::replace_step_fails = nullptr;
    user_data_directory() = saved_folder;
    game::current().snapshot.clear();
    game::current().save_name.clear();
    LevelTest::TearDown();
  }

  // A running game with one heroine, `life` and a variable to tell saves
  // apart.
  void start_game(int gold, int life = 5) {
    // The old objects go first, so the object list holds just the new heroine. She is a
    // test_player because that class is registered for the stream. The snapshot is left alone,
    // which lets a test take one, start another game and still fall back on it.
    game::clear_objects();
    const object_ptr hero(new testing::test_player(32, 32));
    game::add_object(hero);
    game::set_player(hero);
    game::current().game_ended = false;
    game::current().life = life;
    game::current().game_variables = {{"gold", gold}};
  }

  bfs::path file() const { return folder / "My_Game.ilvars_doziz_savegame"; }
  bfs::path backup() const { return folder / "My_Game.ilvars_doziz_savegame.bak"; }
  bfs::path new_file() const { return folder / "My_Game.ilvars_doziz_savegame.new"; }
  static bfs::path with_new(const bfs::path& f) { return f.string() + ".new"; }

  corvane::testing::temp_folder folder;
  path_t saved_folder;
};

TEST_F(SavegameFile, LayoutHoldsTheLengthTheHeaderTheStateAndTheSnapshot) {
  start_game(3);
  game::take_snapshot();  // which auto-saves
  const std::string bytes = read_file(file());
  ASSERT_GT(bytes.size(), 29u);
  // Little-endian length of what follows it. Each byte passes through an unsigned type so that
  // values from 0x80 are not sign-extended, and the top byte is widened before the shift so it
  // cannot run into the sign bit of an int.
  const std::uint32_t n = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8 |
                          static_cast<std::uint8_t>(bytes[2]) << 16 |
                          static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[3])) << 24;
  EXPECT_EQ(n, bytes.size() - 4);
  // After the 4 length bytes come 12 bytes of magic, a 4-byte version with its highest byte first
  // (20), and the stream's kind as a length of 8 and "savegame": 12 + 4 + 1 + 8 = 25. The explicit
  // length is needed because the literal holds zero bytes.
  EXPECT_EQ(bytes.substr(4, 25), std::string("ilvars_doziz\0\0\0\x14\x08savegame", 25));
  // The snapshot closes the stream as a string.
  const std::string& snapshot = game::current().snapshot;
  ASSERT_FALSE(snapshot.empty());
  EXPECT_EQ(bytes.substr(bytes.size() - snapshot.size()), snapshot);
  // The first write finds no earlier file, so there is nothing to back up.
  EXPECT_FALSE(bfs::exists(backup()));
  EXPECT_FALSE(bfs::exists(new_file()));
}

TEST_F(SavegameFile, ReadingLoadsTheStateAndTheSnapshot) {
  start_game(3);
  game::take_snapshot();
  const std::string snapshot = game::current().snapshot;
  // A different game, an empty snapshot and no save name make sure that what is checked below came
  // from the file. The name is recovered from the file name.
  start_game(99);
  game::current().snapshot.clear();
  game::current().save_name.clear();
  game::load_game("My_Game.ilvars_doziz_savegame");
  EXPECT_EQ(game::current().save_name, "My Game");
  EXPECT_EQ(game::current().game_variables.at("gold"), 3);
  EXPECT_EQ(game::current().snapshot, snapshot);
  EXPECT_TRUE(game::session_running());
}

TEST_F(SavegameFile, TheSecondWriteKeepsTheFirstAsBackup) {
  start_game(1);
  game::auto_save();
  const std::string first = read_file(file());
  start_game(2);
  game::auto_save();
  EXPECT_EQ(read_file(backup()), first);
  EXPECT_NE(read_file(file()), first);
  EXPECT_FALSE(bfs::exists(new_file()));
}

TEST_F(SavegameFile, EachFailingStepLeavesAWholeSave) {
  struct row {
    const char* step;
    // The count runs over both hooks together. For "write" the first is the new save's own ".new"
    // file and the second the backup's copy; for "rename" the first puts the backup in place and
    // the second the save.
    int nth;  // the step fails the nth time it is asked: the backup's copy comes first
    strings logged;
    bool new_save;  // the new save is in place (a failed backup only)
    bool backup_is_old_save;
  };
  const char* writing = "Error writing savegame file";
  for (const row& r : std::vector<row>{{"open", 1, {"Unable to open savegame file for writing"}, false, false},
                                       {"write", 1, {writing}, false, false},
                                       {"sync", 1, {writing}, false, false},
                                       {"close", 1, {writing}, false, false},
                                       {"read", 1, {"Error backing up savegame file: failed step: read"}, true, false},
                                       // a full disk under the backup's copy
                                       {"write", 2, {"Error backing up savegame file: Input/output error"}, true, false},
                                       {"rename", 1, {"Error backing up savegame file: Input/output error"}, true, false},
                                       {"rename", 2, {writing}, false, true}}) {
    SCOPED_TRACE(std::string(r.step) + " " + std::to_string(r.nth));
    // The three writes that follow leave gold 1 in the file and gold 2 in its backup. The two
    // differ, so the checks can tell an untouched backup from one that was replaced by the old
    // save. Comparing bytes works because the same game always writes the same stream here.
    bfs::remove(backup());
    start_game(1);
    game::auto_save();
    const std::string old_save = read_file(file());
    start_game(2);
    game::auto_save();  // without faults: what a successful write gives
    const std::string new_save = read_file(file());
    start_game(1);
    game::auto_save();
    const std::string old_backup = read_file(backup());
    logs.clear();
    start_game(2);
    const std::string step = r.step;
    int asked = 0;
    // Captures by reference, so the copies held by the two hooks share one counter.
    const auto failing = [&](const char* s) { return step == s && ++asked == r.nth; };
    game::seams::savegame_step_fails = failing;
    corvane::seams::replace_step_fails = failing;
    const bool write_fails = !r.new_save;
    // A failed backup is only logged and the save goes on; a failure of the save itself throws
    // save_failed, whose message adds the system's reason to the last logged line.
    try {
      game::auto_save();
      EXPECT_FALSE(write_fails);
    } catch (const game::save_failed& e) {
      EXPECT_TRUE(write_fails);
      EXPECT_EQ(std::string(e.what()), r.logged.back() + ": Input/output error");
    }
    // Cleared before the next row, whose preparing saves have to succeed and whose counter is a
    // new variable.
    game::seams::savegame_step_fails = nullptr;
    corvane::seams::replace_step_fails = nullptr;
    EXPECT_EQ(errors(), r.logged);
    EXPECT_EQ(read_file(file()), r.new_save ? new_save : old_save);
    // Only a failed rename of the file comes after a whole backup, which
    // then holds the file.
    EXPECT_EQ(read_file(backup()), r.backup_is_old_save ? old_save : old_backup);
    EXPECT_FALSE(bfs::exists(new_file()));
    EXPECT_FALSE(bfs::exists(with_new(backup())));
  }
}

// Where the save's name is taken by a folder, the save fails and the
// backup stays as it was, byte for byte.
TEST_F(SavegameFile, ASaveOverAFolderKeepsTheBackup) {
  start_game(1);
  game::auto_save();
  start_game(2);
  game::auto_save();
  const std::string old_backup = read_file(backup());
  bfs::remove(file());
  bfs::create_directory(file());
  logs.clear();
  start_game(3);
  EXPECT_THROW(game::auto_save(), game::save_failed);
  // The copy is refused before the backup is touched, so the gold 1 save made by the second write
  // is still there.
  EXPECT_EQ(read_file(backup()), old_backup);
  ASSERT_FALSE(errors().empty());
  // The backup's error is logged first, as that step comes before the rename that fails on the
  // folder.
  EXPECT_EQ(errors().front().rfind("Error backing up savegame file: ", 0), 0u) << errors().front();
}

// Something other than a file where the save or its backup belongs is read
// as a file that cannot be opened, never waited on: a FIFO would block an
// open for reading until a writer came, a device would read for ever. A
// save over it keeps no backup of it and still writes. In a child with an
// alarm, so a regression fails instead of hanging.
TEST_F(SavegameFile, AFifoOrADeviceIsRefusedAsTheSaveAndAsItsBackupWithoutBlocking) {
  CORVANE_EXPECT_WITHIN_LIMITS((corvane::testing::child_limits{512, 0, 10}), {
    const std::vector<std::pair<std::string, std::function<void(const bfs::path&)>>> kinds = {
        {"Fifo", [](const bfs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"Device", [](const bfs::path& at) { bfs::create_symlink("/dev/zero", at); }}};
    for (const auto& [kind, make] : kinds) {
      SCOPED_TRACE(kind);
      // Removes the FIFO or link of the previous kind; for a link this takes the link itself, not
      // the device behind it.
      bfs::remove(file());
      bfs::remove(backup());
      start_game(1);
      game::auto_save();
      game::auto_save();
      bfs::remove(backup());
      make(backup());
      EXPECT_EQ(game::savegame_read_failure("My Game", game::save_copy::backup),
                std::optional<std::string>("Unable to open savegame file for reading"));
      bfs::remove(file());
      make(file());
      logs.clear();
      start_game(2);
      game::auto_save();
      EXPECT_EQ(errors(), strings{"Error backing up savegame file: the savegame file is not a whole savegame"});
      // The new save is renamed over the name instead of being written through it, so the FIFO or
      // link is replaced by a regular file. The check follows links, so a surviving link to the
      // device would fail it.
      EXPECT_TRUE(bfs::is_regular_file(file()));
      bfs::remove(file());
      make(file());
      EXPECT_EQ(game::savegame_read_failure("My Game"),
                std::optional<std::string>("Unable to open savegame file for reading"));
    }
  });
}

// A file that is no whole savegame never becomes the backup; the next
// save, whole, does.
TEST_F(SavegameFile, ABrokenFileIsNotMadeTheBackup) {
  start_game(1);
  game::auto_save();
  start_game(2);
  game::auto_save();
  const std::string old_backup = read_file(backup());
  // In turn: no length at all, a length of 64 with only 3 bytes behind it, and a length of 3 that
  // matches but has no header. The last shows that a fitting length alone does not make a file
  // whole.
  for (const std::string& broken : strings{"", std::string("\x40\0\0\0abc", 7), std::string("\x03\0\0\0abc", 7)}) {
    folder.put("My_Game.ilvars_doziz_savegame", broken);
    start_game(3);
    game::auto_save();
    EXPECT_EQ(read_file(backup()), old_backup);
  }
  const std::string whole = read_file(file());
  // The last round left a whole save in place of the broken one, so one more write is enough to
  // turn it into the backup.
  game::auto_save();
  EXPECT_EQ(read_file(backup()), whole);
}

TEST_F(SavegameFile, AFailingStatusCheckPropagates) {
  start_game(1);
  // Unlike a failed backup copy, a failed status check is not merely logged. It ends the save, and
  // the new file already written is taken away again.
  game::seams::savegame_step_fails = [](const char* s) { return std::string(s) == "status"; };
  EXPECT_THROW(game::auto_save(), std::exception);
  EXPECT_FALSE(bfs::exists(new_file()));
}

TEST_F(SavegameFile, AutoSaveRefusesOutsideARunningGame) {
  // One condition is broken at a time, so each is shown to be enough for a refusal. The refusal is
  // logged and does not throw.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    start_game(1);
    if (variant == 0) game::current().auto_save_allowed = false;
    if (variant == 1) game::set_player(nullptr);
    if (variant == 2) game::current().game_ended = true;
    logs.clear();
    game::auto_save();
    EXPECT_EQ(errors(), strings{"Attempt to auto-save game in illegal game state"});
    EXPECT_FALSE(bfs::exists(file()));
    // start_game resets the player and game_ended but not this flag, so it is put back by hand for
    // the next round.
    game::current().auto_save_allowed = true;
  }
}

TEST_F(SavegameFile, ADeadHeroineIsSavedAsOfTheSnapshot) {
  start_game(1, 7);
  game::take_snapshot();
  // Life 0 is what makes auto_save go back to the snapshot. The gold of 2 is lost with it, and the
  // file holds gold 1 and life 7.
  start_game(2, 0);
  game::auto_save();
  EXPECT_EQ(game::current().life, 7);  // restored before the save
  start_game(5);
  game::read_savegame_file("My Game");
  EXPECT_EQ(game::current().life, 7);
  EXPECT_EQ(game::current().game_variables.at("gold"), 1);
}

TEST_F(SavegameFile, ReadErrors) {
  // The inner catch checks the message and rethrows, so the outer macro can still check that
  // something was thrown.
  EXPECT_THROW(
      {
        try {
          game::read_savegame_file("Missing");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Unable to open savegame file for reading");
          throw;
        }
      },
      std::runtime_error);
  folder.put("Short.ilvars_doziz_savegame", std::string("\x40\0\0\0abc", 7));
  try {
    game::read_savegame_file("Short");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Error reading savegame file");
  }
  // The length fits here, so the file is read in full and the error comes from the deserializer's
  // header check. It reaches the caller, whereas a fault further on in the state does not.
  folder.put("Header.ilvars_doziz_savegame", std::string("\x03\0\0\0abc", 7));
  EXPECT_THROW(game::read_savegame_file("Header"), deserializer::error);
}

// A cut or wrongly classed state ends the half-loaded game quietly; the
// reason is only logged.
TEST_F(SavegameFile, ABrokenStateEndsTheSessionAndReturns) {
  start_game(1);
  game::auto_save();
  std::string cut = read_file(file());
  cut.resize(cut.size() - 3);
  // Only the low byte is changed, which gives the right length as long as that byte is at least 3.
  // With the length matching, the cut is found by the deserializer and not by the file reader.
  cut[0] = static_cast<char>(cut[0] - 3);  // length still matches
  std::string misclassed;
  {
    serializer out(misclassed, "savegame");
    // Announces one object, so the reader goes on to the list and meets the wrong class.
    out.write_uint(1);
    out.write_object(object_ptr(new list_object));  // a list where the object list wants an entity
  }
  std::ostringstream blob;
  // Adds the length prefix that a save file starts with.
  write_binary(blob, misclassed);
  struct row {
    std::string bytes;
    const char* reason;
  };
  for (const row& r : std::vector<row>{{cut, deserializer::past_end}, {blob.str(), deserializer::incorrect_type}}) {
    SCOPED_TRACE(r.reason);
    folder.put("My_Game.ilvars_doziz_savegame", r.bytes);
    // A game is running beforehand, so the empty object list afterwards shows that the failed read
    // cleared it.
    start_game(5);
    logs.clear();
    game::read_savegame_file("My Game");
    EXPECT_FALSE(game::session_running());
    EXPECT_TRUE(game::object_list().empty());
    EXPECT_EQ(errors(), strings{r.reason});
  }
}

// A save whose minimap cannot be drawn loads and plays without it; the
// rooms seen stay recorded.
TEST_F(SavegameFile, AMinimapThatCannotBeDrawnIsLeftOutOfTheLoadedGame) {
  content.put_text("minimaps/savekept.bmp", "");
  content.put_text("minimaps/savekept.txt", "");
  for (const std::string& map : strings{"nosuch", "../maps/x", "savekept"}) {
    SCOPED_TRACE(map);
    start_game(1);
    game::current().minimap = minimap_state();
    game::current().minimap.set_room(map, 2);
    game::auto_save();
    // Emptied after the save, so the current map and the visited rooms checked below can only come
    // from the file.
    game::current().minimap = minimap_state();
    logs.clear();
    EXPECT_EQ(game::savegame_read_failure("My Game"), std::nullopt);
    EXPECT_TRUE(game::session_running());
    const bool drawn = map == "savekept";
    // Without a drawable map the current one is left empty, while the visited rooms are kept under
    // the map's name in all three cases.
    EXPECT_EQ(game::current().minimap.current_map, drawn ? map : "");
    EXPECT_EQ(game::current().minimap.visited.count(map), 1u);
    EXPECT_EQ(errors(), drawn ? strings{} : strings{"Minimap not found: '" + map + "'; the game goes on without it"});
  }
  game::current().minimap = minimap_state();
}

// A save's view at the ends of the int range is kept in the world's range
// (the sanitizer build stops at any overflow on the way).
TEST_F(SavegameFile, ViewsAtTheEndsOfTheIntRangeLoad) {
  for (const int view : {INT_MIN, INT_MAX}) {
    SCOPED_TRACE(view);
    start_game(1);
    game::current().view_x = view;
    game::current().view_y = view;
    game::auto_save();
    EXPECT_EQ(game::savegame_read_failure("My Game"), std::nullopt);
    // A reference to the live state, so the last check in the loop sees the view as fix_view left
    // it.
    const game::state& s = game::current();
    EXPECT_EQ(s.view_x, view < 0 ? -world_limit : world_limit);
    EXPECT_EQ(s.view_y, s.view_x);
    game::current_frame_view(128);
    game::fix_view();  // the heroine's small level pulls it in
    EXPECT_EQ(s.view_x, 0);
  }
}

// The menu's way in: every failure comes back as its reason, with no game
// running and the files as they were.
TEST_F(SavegameFile, EveryReadFailureIsAReasonWithNoGameRunning) {
  start_game(1);
  game::auto_save();
  const std::string whole = read_file(file());
  std::string newer = whole;
  // Byte 19 is the lowest of the version's four: 4 length bytes and 12 of magic put the version at
  // bytes 16 to 19.
  newer[19] = '\x15';  // version 21
  std::string flipped = whole;
  // Inverts six bytes of the magic behind the length prefix, so the file still reads in full and
  // only the header is wrong.
  for (std::size_t i = 4; i < 10; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  std::string short_state = whole.substr(0, whole.size() - 3);
  short_state[0] = static_cast<char>(short_state[0] - 3);
  std::string lost_level = whole;
  const std::string level = game::current().level_name;
  // The room becomes as many z's as it had letters, "save7/r" turning into "save7/z". The equal
  // size keeps the length prefixes in the file valid, so the level lookup is the first thing to
  // fail.
  const std::string gone = level.substr(0, level.find('/')) + "/" + std::string(level.size() - level.find('/') - 1, 'z');
  // Searching again from the same position is fine, since the text just put there no longer
  // matches.
  for (std::size_t at = lost_level.find(level); at != std::string::npos; at = lost_level.find(level, at))
    lost_level.replace(at, level.size(), gone);
  struct row {
    std::string name, bytes, reason;
  };
  for (const row& r : std::vector<row>{
           {"Missing", "", "Unable to open savegame file for reading"},
           {"Truncated", whole.substr(0, whole.size() / 2), "Error reading savegame file"},
           {"Flipped", flipped, deserializer::missing_header},
           {"Newer", newer, deserializer::illegal_version},
           {"Short state", short_state, deserializer::past_end},
           {"Lost level", lost_level, "Room not found in area: '" + gone.substr(gone.find('/') + 1) + "'"}}) {
    SCOPED_TRACE(r.name);
    if (r.name != "Missing") folder.put(game::savegame_path(r.name), r.bytes);
    // Starts a game before each read, so the checks show that a failed read also ends the game
    // that was running.
    start_game(5);
    EXPECT_EQ(game::savegame_read_failure(r.name), r.reason);
    EXPECT_FALSE(game::session_running());
    EXPECT_TRUE(game::object_list().empty());
    if (r.name != "Missing") {
      // A failed read must not alter or remove the file.
      EXPECT_EQ(read_file(folder / game::savegame_path(r.name)), r.bytes);
    }
  }
  EXPECT_EQ(game::savegame_read_failure("My Game"), std::nullopt);
  EXPECT_TRUE(game::session_running());
}

TEST_F(SavegameFile, TheBackupIsReadInsteadOfTheFileWhenAsked) {
  start_game(1);
  game::auto_save();
  start_game(2);
  game::auto_save();
  // At this point the backup holds gold 1. Only the main file is damaged, and reading the backup
  // does not repair it, as the last check shows.
  folder.put("My_Game.ilvars_doziz_savegame", "broken");
  EXPECT_TRUE(game::backup_exists("My Game"));
  EXPECT_NE(game::savegame_read_failure("My Game"), std::nullopt);
  EXPECT_EQ(game::savegame_read_failure("My Game", game::save_copy::backup), std::nullopt);
  EXPECT_EQ(game::current().game_variables.at("gold"), 1);
  EXPECT_EQ(game::current().save_name, "My Game");
  EXPECT_EQ(read_file(file()), "broken");
}

// Objects of a refused save that hold each other are freed with it (the
// sanitizer build's leak check sees them otherwise).
TEST_F(SavegameFile, ARefusedSaveFreesTheCycleItRead) {
  std::string stream;
  {
    serializer out(stream, "savegame");
    const boost::intrusive_ptr<list_object> list(new list_object);
    // The list holds a reference to itself, so counting references alone would never free it.
    list->elements.push_back(value(object_ptr(list)));
    out.write_uint(1);
    out.write_object(list);  // a list where the object list wants an entity
    // Breaks this test's own cycle once it is written, so a leak reported afterwards can only come
    // from the copy that was read.
    list->elements.clear();
  }
  std::ostringstream blob;
  write_binary(blob, stream);
  folder.put("Cycle.ilvars_doziz_savegame", blob.str());
  EXPECT_EQ(game::savegame_read_failure("Cycle"), std::string(deserializer::incorrect_type));
}

// Of the files whose names decode, only those the decoded name leads back
// to are listed; the others stay on disk.
TEST_F(SavegameFile, ListingShowsOnlyWhatOpens) {
  // "A-" and "A--" both decode to "A-", but that name leads to the file "A--", so it is listed
  // once. "a b" and "a_b" likewise share one entry, and "a-x" is left out because its name leads
  // to "a--x".
  const strings files{"a b", "a_b", "a-x", "A-", "A--", "B--c", "_", "-", "--", "Caf\xc3\xa9", "UP"};
  for (const std::string& f : files) folder.put(f + ".ilvars_doziz_savegame", "x");
  strings listed = game::saved_game_names();
  // The listing's order is not relied on; sorted by character code, capitals come before small
  // letters.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (strings{"A-", "B-c", "UP", "a b"}));
  for (const std::string& name : listed) EXPECT_TRUE(bfs::exists(folder / game::savegame_path(name))) << name;
  for (const std::string& f : files) EXPECT_TRUE(bfs::exists(folder / (f + ".ilvars_doziz_savegame"))) << f;
}

TEST_F(SavegameFile, ListingSkipsBackupsAndOtherFiles) {
  folder.put("config", "x");
  folder.put("A.ilvars_doziz_savegame.bak", "x");
  // A backup without its save does not count as a saved game.
  EXPECT_FALSE(game::has_saved_games());
  folder.put("Bob-0s.ilvars_doziz_savegame", "x");
  EXPECT_TRUE(game::has_saved_games());
  EXPECT_EQ(game::saved_game_names(), strings{"Bob's"});
  folder.put("Bob-0s.ilvars_doziz_savegame.bak", "x");
  // Takes the save's own backup with it and leaves that of another name.
  game::delete_save("Bob's");
  EXPECT_FALSE(bfs::exists(folder / "Bob-0s.ilvars_doziz_savegame"));
  EXPECT_FALSE(bfs::exists(folder / "Bob-0s.ilvars_doziz_savegame.bak"));
  EXPECT_TRUE(bfs::exists(folder / "A.ilvars_doziz_savegame.bak"));
}

}  // namespace
}  // namespace corvane::vantrel

namespace corvane::vantrel {
namespace {

// The two pulldowns on the run loop, answered by scripted keys.
class DeleteMenu : public testing::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    saved_folder = user_data_directory();
    user_data_directory() = folder.path();
  }
  void TearDown() override {
    user_data_directory() = saved_folder;
    LevelTest::TearDown();
  }
  testing::world_screen screen;
  testing::scripted_input input;
  // Built from input.events, so input has to stay declared before it.
  testing::menu_answers menus{input.events};
  corvane::testing::temp_folder folder;
  path_t saved_folder;
};

TEST_F(DeleteMenu, ListsTheSavesAndDeletesOnTheFirstAnswer) {
  folder.put("Zed.ilvars_doziz_savegame", "x");
  folder.put("Zed.ilvars_doziz_savegame.bak", "x");
  folder.put("Bob-0s.ilvars_doziz_savegame", "x");
  const strings names = game::saved_game_names();
  ASSERT_EQ(names.size(), 2u);
  // The listing order is not fixed, so Zed's place is looked up before it is used as the menu
  // answer.
  const std::size_t zed = names[0] == "Zed" ? 0 : 1;
  menus.answers = {testing::choose_entry(static_cast<int>(zed)), testing::choose_entry(0)};
  game::delete_saved_game_menu();
  ASSERT_EQ(menus.menus.size(), 2u);
  EXPECT_EQ(menus.menus[0].labels, names);  // in listing order
  EXPECT_EQ(menus.menus[1].labels, (strings{"Delete 'Zed'", "Cancel"}));
  EXPECT_FALSE(bfs::exists(folder / "Zed.ilvars_doziz_savegame"));
  EXPECT_FALSE(bfs::exists(folder / "Zed.ilvars_doziz_savegame.bak"));  // deleted with it
  EXPECT_TRUE(bfs::exists(folder / "Bob-0s.ilvars_doziz_savegame"));
}

TEST_F(DeleteMenu, CancelAtEitherQuestionKeepsTheSave) {
  folder.put("Zed.ilvars_doziz_savegame", "x");
  // The three ways out: choosing "Cancel" at the second question, leaving the second menu, and
  // leaving the first. Each answer serves one menu, so the number of menus run must equal the
  // number of answers.
  for (const auto& answers : {std::vector<std::vector<int>>{testing::choose_entry(0), testing::choose_entry(1)},
                              std::vector<std::vector<int>>{testing::choose_entry(0), testing::cancel_menu()},
                              std::vector<std::vector<int>>{testing::cancel_menu()}}) {
    menus.menus.clear();
    menus.answers = answers;
    game::delete_saved_game_menu();
    EXPECT_EQ(menus.menus.size(), answers.size());
    EXPECT_TRUE(bfs::exists(folder / "Zed.ilvars_doziz_savegame"));
  }
}

TEST_F(DeleteMenu, WithoutSavesNothingRuns) {
  folder.put("Zed.ilvars_doziz_savegame.bak", "x");
  // An unchanged count of input updates shows that the run loop was not entered, not even for an
  // empty menu.
  const int before = seams::finished_input_updates;
  game::delete_saved_game_menu();
  EXPECT_EQ(seams::finished_input_updates, before);
  EXPECT_TRUE(menus.menus.empty());
  EXPECT_TRUE(bfs::exists(folder / "Zed.ilvars_doziz_savegame.bak"));
}

}  // namespace
}  // namespace corvane::vantrel

#include "support/run_program.hpp"

namespace corvane::vantrel {
namespace {

// A child writes the save "Kill" over an older one and dies at a step of
// the write; the save read back afterwards is always a whole one.
class InterruptedWrite : public SavegameFile {
 protected:
  // The savegame stream of a game holding `gold`.
  std::string stream_of(int gold) {
    start_game(gold);
    std::string stream;
    serializer out(stream, "savegame");
    game::save_state(out);
    // This string takes the place of the snapshot, which closes a savegame stream.
    out.write_string("");
    return stream;
  }
  int gold_read() {
    // Cleared first, so a read that brings no gold gives 0 and not the value of the last game
    // started here.
    game::current().game_variables.clear();
    game::read_savegame_file("Kill");
    return game::current().game_variables["gold"];
  }
  int run_child(const std::string& stream, const std::string& mode, const std::string& arg) {
    // The child gets the finished stream as a file, so it needs no level or game of its own to
    // write a save.
    folder.put("stream", stream);
    return corvane::testing::run_program(
        {WRITE_SAVEGAME_PROGRAM, folder.path().string(), (folder / "stream").string(), mode, arg}, "/dev/null",
        (folder / "child_out").string());
  }
};

TEST_F(InterruptedWrite, BeforeTheRenameTheOldGameAfterItTheNew) {
  const std::string old_game = stream_of(1), new_game = stream_of(2);
  struct row {
    const char* step;
    int gold;
  };
  // "#2" stands for the second time a step is reached. The child dies before the named step takes
  // effect: at "rename#2" the old game is still in place, and at "sync folder#2" the new one
  // already is.
  for (const row& r : std::vector<row>{
           {"open", 1}, {"write", 1}, {"sync", 1}, {"close", 1}, {"status", 1}, {"read", 1},
           // the backup's copy, then the file's own steps
           {"open#2", 1}, {"write#2", 1}, {"rename", 1}, {"sync folder", 1}, {"rename#2", 1},
           {"sync folder#2", 2}, {"none", 2}}) {
    SCOPED_TRACE(r.step);
    // Puts the old game back for each row, over anything the previous killed child left in the
    // folder.
    ASSERT_EQ(run_child(old_game, "kill", "none"), 0);
    const int status = run_child(new_game, "kill", r.step);
    // A child that was killed is reported as -1; with "none" it runs to its end and exits with 0.
    EXPECT_EQ(status, std::string(r.step) == "none" ? 0 : -1);
    EXPECT_EQ(gold_read(), r.gold);
  }
}

TEST_F(InterruptedWrite, KilledWithTheBytesHalfWrittenTheOldGameStays) {
  const std::string old_game = stream_of(1), new_game = stream_of(2);
  ASSERT_EQ(run_child(old_game, "kill", "none"), 0);
  const std::size_t half = new_game.size() / 2;
  EXPECT_EQ(run_child(new_game, "die_past", std::to_string(half)), -1);
  // The child died inside the write: the new file holds its first half.
  EXPECT_EQ(bfs::file_size(folder / "Kill.ilvars_doziz_savegame.new"), half);
  EXPECT_EQ(gold_read(), 1);
}

TEST_F(InterruptedWrite, AFileSizeLimitBelowTheSaveKeepsTheOldOne) {
  // The 4096 added bytes push the new save above the 2048 limit whatever the game's own size. The
  // old save is written without that limit.
  const std::string old_game = stream_of(1), new_game = stream_of(2) + std::string(4096, '\0');
  ASSERT_EQ(run_child(old_game, "kill", "none"), 0);
  EXPECT_EQ(run_child(new_game, "limit", "2048"), 4);  // the write failed, and said so
  EXPECT_EQ(gold_read(), 1);
  // Here the child survives the failed write, so it removes its unfinished file, unlike the child
  // killed halfway.
  EXPECT_FALSE(bfs::exists(folder / "Kill.ilvars_doziz_savegame.new"));
}

}  // namespace
}  // namespace corvane::vantrel
