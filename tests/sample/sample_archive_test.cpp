// The sample game's archive, as the build packs it beside the game: every
// file loads through the game's own loader without an error in the log, and
// every name the game looks up is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "audio/loader.hpp"
#include "core/product.hpp"
#include "game/ui/font.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "game/script/lexer.hpp"
#include "game/script/token_cursor.hpp"
#include "game/world/area.hpp"
#include "game/world/cutscene_script.hpp"
#include "game/world/game_script.hpp"
#include "game/world/level.hpp"
#include "game/world/minimap_image.hpp"
#include "game/world/version_text.hpp"
#include "support/log_capture.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"
#include "tools/content/output_file.hpp"

namespace corvane::vantrel {
namespace {

// Does not report a failed read; the tests notice one by what they then expect of the bytes.
std::string file(const std::string& name) {
  std::string bytes;
  resource_archive.read(name, bytes);
  return bytes;
}

// The names below `folder` with `extension`, without either.
std::vector<std::string> names_in(const std::string& folder, const std::string& extension) {
  // The folder must be given with its closing slash, because its length is cut off the front:
  // "sounds/step.opus" has 16 characters, less 7 and 5 leaves the 4 of "step". The order is that
  // of the archive's list, and several tests compare it without sorting.
  std::vector<std::string> names;
  for (const std::string& path : resource_archive.list(folder))
    if (path.ends_with(extension)) names.push_back(path.substr(folder.size(), path.size() - folder.size() - extension.size()));
  return names;
}

// The archive is added once for the whole suite, while SDL and the log capture are made anew for
// each test. So a line logged by one test cannot fail the next.
class SampleArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(resource_archive.add_archive(CORVANE_SAMPLE_ARCHIVE)); }

  // Adds a hidden check to each test: a line from level 4 up fails it, even when all its own
  // expectations held. A test that provokes such lines has to look at them and clear the log
  // before it ends.
  void TearDown() override { EXPECT_EQ(log.lines_from(4), std::vector<std::string>{}); }

  // Declared before the log capture, so SDL is set up first and shut down last.
  sdl_guard sdl;
  corvane::testing::log_capture log;
};

TEST_F(SampleArchive, VersionTextIsTheProducts) { EXPECT_EQ(version_text(), product_version); }

TEST_F(SampleArchive, EveryTileOfEverySetNamesExistingPictures) {
  const std::vector<std::string> sets = names_in("tilesets/", ".vantrel_tileset");
  // Without a lower bound, an empty list would skip the loop and let the test pass.
  EXPECT_GE(sets.size(), 30u);
  for (const std::string& name : sets) {
    const boost::shared_ptr<TileSet> set = get_tileset(name);
    ASSERT_GT(set->tile_slots(), 0) << name;
    for (int t = 0; t < set->tile_slots(); ++t) {
      const boost::shared_ptr<Tile>& tile = set->tile(t);
      // A gap in the numbering is allowed and holds no tile, but asking for it has already written
      // a log line.
      if (!tile) continue;
      EXPECT_GT(tile->frame_count(), 0) << name << ":" << t;
      // Only the low 13 bits are compared with the picture count, so 0x2006 counts as 6. The bound
      // is inclusive: in a set of 6 pictures, 6 passes and 7 fails.
      for (const std::uint16_t entry : tile->frames()) EXPECT_LE(entry & 0x1fff, set->image_count()) << name << ":" << t;
    }
  }
  // Sets with gaps between their tile numbers log the walk's own look-ups.
  for (const std::string& line : log.lines_from(4))
    EXPECT_NE(line.find("Attempted to access missing tile: "), std::string::npos) << line;
  // The lines were just found to be the expected ones; left in place, they would fail the check in
  // TearDown.
  log.clear();
}

TEST_F(SampleArchive, TheSetsTheGameNamesHoldTheTilesItDraws) {
  struct wanted {
    std::string set;
    // Both ends are included, so 0, 0 stands for a single tile. A set may have several rows, as
    // misc16x16 does for tiles 1 and 5, which leaves the tiles between them unchecked.
    int first, last;  // tiles
    int width, height;
    int frames = 1;
  };
  std::vector<wanted> table = {
      {"border", 0, 1, 8, 8, 6},  {"speech", 0, 3, 8, 8},     {"status_bars", 0, 11, 16, 16},
      {"misc16x16", 1, 1, 16, 16}, {"misc16x16", 5, 5, 16, 16}, {"misc8x8", 0, 0, 8, 8},
      {"items", 0, 14, 16, 16},   {"healingglobe", 0, 0, 16, 16}, {"inventory_sample", 0, 0, 256, 96},
      {"doors", 0, 2, 32, 64},    {"door", 0, 2, 32, 64},     {"creatures", 0, 1, 32, 48},
      {"effects", 0, 18, 16, 16}, {"overland_ilvar", 0, 5, 32, 32}, {"overland_boat", 0, 5, 32, 32},
      {"overland_dragon", 0, 0, 32, 32},    {"title", 0, 0, 640, 200},  {"fire_beam", 0, 1, 32, 32},
      {"light_beam", 0, 1, 32, 32}, {"inferno", 0, 0, 32, 128},
  };
  // Gives ice_magic, electric_magic, fire_magic and shadow_magic, each with tiles 0 to 4.
  for (const char* kind : {"ice", "electric", "fire", "shadow"}) table.push_back({std::string(kind) + "_magic", 0, 4, 32, 32});
  // The walking poses step four times, six ticks a step.
  const struct {
    const char* pose;
    int young_last, grown_last;
    int frames = 1;
  } poses[] = {{"stand", 8, 8}, {"walk", 5, 5, 24}, {"down", 5, 5, 24}, {"up", 5, 5, 24},
               {"land", 5, 5},  {"jump", 10, 11}, {"fall", 10, 11}, {"crouch", 7, 7}};
  // The two forms need the same tiles except in jump and fall, where the grown one has a twelfth.
  for (const auto& p : poses) {
    table.push_back({std::string("young_ilvar_") + p.pose, 0, p.young_last, 64, 64, p.frames});
    table.push_back({std::string("doziz_ilvar_") + p.pose, 0, p.grown_last, 64, 64, p.frames});
  }
  for (const wanted& w : table) {
    const boost::shared_ptr<TileSet> set = get_tileset(w.set);
    EXPECT_EQ(set->tile_width(), w.width) << w.set;
    EXPECT_EQ(set->tile_height(), w.height) << w.set;
    for (int t = w.first; t <= w.last; ++t) {
      // The range is checked before the tile is asked for, and the tile before its frames are
      // counted. Both are ASSERTs, so a missing tile ends the test here instead of dereferencing
      // null.
      ASSERT_LT(t, set->tile_slots()) << w.set;
      ASSERT_TRUE(set->tile(t)) << w.set << ":" << t;
      EXPECT_EQ(set->tile(t)->frame_count(), w.frames) << w.set << ":" << t;
    }
  }
}

TEST_F(SampleArchive, EveryMapCellNamesATileOfItsSet) {
  const std::vector<std::string> maps = names_in("maps/", ".vantrel_map");
  // The whole list is compared, so a map added to the sample has to be entered here too, at its
  // place in the archive's order.
  EXPECT_EQ(maps, (std::vector<std::string>{"caverns_entrance", "caverns_gallery", "caverns_gate", "caverns_hall",
                                            "deep_bonepit", "deep_descent", "deep_hollow", "deep_lair", "drow_cavern1",
                                            "settlement_cistern", "settlement_feast", "settlement_shop",
                                            "settlement_square"}));
  for (const std::string& name : maps) {
    const boost::shared_ptr<TileMap> map = get_tilemap(name);
    ASSERT_GT(map->width(), 0) << name;
    ASSERT_NE(map->tileset(), nullptr) << name;
    for (int y = 0; y < map->height(); ++y)
      for (int x = 0; x < map->width(); ++x)
        for (const std::uint16_t value : map->cell_at(x, y)->tiles) {
          // Zero means that nothing is drawn in this layer of the cell. Other values are one above
          // the tile number, so 1 is tile 0; without the skip, an empty layer would ask for tile
          // -1.
          if (value == 0) continue;
          EXPECT_TRUE(map->tileset()->tile(value - 1)) << name << " " << x << ", " << y;
        }
  }
  EXPECT_EQ(get_tilemap("drow_cavern1")->pixel_width(), 640);
}

// The sample's areas, each with its rooms, in the archive's order.
const std::vector<std::string> sample_areas{"caverns", "deep", "settlement"};

// Every room of every area: its music, its entry script, doors that lead
// to an entry of an existing room, and a handler for every object its map
// places; the first room keeps the two walkers and the coin the
// play-through meets.
TEST_F(SampleArchive, TheAreasAreRoomsJoinedByDoors) {
  // "common" lies in the same folder but is not in sample_areas, so the loop below does not look
  // for rooms in it.
  EXPECT_EQ(names_in("areas/", ".txt"), (std::vector<std::string>{"caverns", "common", "deep", "settlement"}));
  std::size_t rooms = 0;
  for (const std::string& name : sample_areas) {
    const boost::shared_ptr<game_area> area = get_area(name);
    EXPECT_FALSE(area->name.empty()) << name;
    for (const auto& room : area->rooms) {
      // Levels are looked up as area and room, for example "caverns/entrance".
      const std::string level_name = name + "/" + room.first;
      SCOPED_TRACE(level_name);
      ++rooms;
      const boost::shared_ptr<Level> level = find_level(level_name);
      ASSERT_TRUE(level);
      EXPECT_FALSE(level->music.empty());
      EXPECT_TRUE(level->on_entry.code);
      for (const auto& door : level->doors) {
        // A door slot without a destination is unused and need not stand anywhere.
        if (door.destination.empty()) continue;
        EXPECT_GE(door.tile_x, 0) << "a door to " << door.destination << " stands nowhere";
        const boost::shared_ptr<Level> there = find_level(door.destination);
        ASSERT_TRUE(there) << door.destination;
        // The entry is an index into the doors of the other room, so arriving there needs that
        // door to have a place on its map. A negative tile_x marks one that has none.
        EXPECT_GE(there->doors[static_cast<std::size_t>(door.destination_entry)].tile_x, 0)
            << door.destination << " has no entry " << door.destination_entry;
      }
      // Codes from 32 up are used directly as an index into the level's handlers. Lower codes are
      // passed over and need no handler.
      const TileMap& map = *level->map;
      for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
          if (const int code = map.code_at(x, y); code >= 32) {
            EXPECT_TRUE(level->handlers[static_cast<std::size_t>(code)].code) << "code " << code;
          }
    }
  }
  // Keeps the loops above from passing on areas that came out empty or nearly so.
  EXPECT_GE(rooms, 12u);
  const TileMap& first = *find_level("caverns/entrance")->map;
  int walkers = 0, coins = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) {
      // Each comparison adds 0 or 1. 0x20 is 32, the lowest code that needs a handler.
      walkers += first.code_at(x, y) == 0x20;
      coins += first.code_at(x, y) == 0x21;
    }
  EXPECT_EQ(walkers, 2);
  EXPECT_EQ(coins, 1);
  EXPECT_EQ(find_level("caverns/gate")->doors[2].key, "IRON_KEY");
}

TEST_F(SampleArchive, EachAreasMinimapHasARoomPerRoom) {
  for (const std::string& name : sample_areas)
    EXPECT_EQ(load_minimap_image(name).rooms.size(), get_area(name)->rooms.size()) << name;
  // Each picture needs a text of the same name and the other way round; an extra file on either
  // side fails.
  EXPECT_EQ(names_in("minimaps/", ".bmp"), names_in("minimaps/", ".txt"));
}

TEST_F(SampleArchive, BothFontsLoadAtTheirSizes) {
  for (const auto& [name, size] : std::vector<std::pair<std::string, int>>{
           {"default", 8}, {"default", 16}, {"VeraSeBd.ttf", 16}, {"VeraSeBd.ttf", 10}}) {
    const boost::shared_ptr<font> f = get_font(name, size);
    ASSERT_TRUE(f) << name;
    // Finding the font is not enough: a glyph with no width would draw nothing.
    EXPECT_GT(f->load_glyph('A').image.size().x, 0) << name << " " << size;
  }
}

// The prices and counts of the shop and the inventory are drawn in the 8 x 8
// font: each digit differs from every other in at least four pixels, and
// "m" and "w" show three stems rather than a block.
TEST_F(SampleArchive, TheSmallFontsDigitsDifferAndItsMAndWShowThreeStems) {
  const std::string fnt = file("fonts/default.fnt");
  // 256 characters of 8 rows, one byte a row. An ASSERT, because the look-up below indexes the
  // string without a check of its own.
  ASSERT_EQ(fnt.size(), 2048u);
  // The cast matters: a plain char of 0x80 or more may be negative, and its sign bits would be
  // counted as differing pixels. The digit 0 is code 48, so its rows start at byte 384.
  const auto row = [&fnt](int code, int y) { return static_cast<unsigned char>(fnt[code * 8 + y]); };
  for (int a = '0'; a <= '9'; ++a)
    for (int b = a + 1; b <= '9'; ++b) {
      int differing = 0;
      // The exclusive or leaves a bit set where just one of the two digits has ink: 0x3c against
      // 0x18 leaves 0x24, which is two pixels.
      for (int y = 0; y < 8; ++y) differing += __builtin_popcount(row(a, y) ^ row(b, y));
      EXPECT_GE(differing, 4) << static_cast<char>(a) << " and " << static_cast<char>(b);
    }
  for (const char letter : {'m', 'w'}) {
    // The columns inked on every row of the small letters' middle.
    int stems = 0;
    for (int x = 0; x < 8; ++x) {
      bool whole = true;
      // A column stays whole only if its bit is set in rows 3, 4 and 5. Rows of 0x49 would give
      // three such columns; a solid block would give eight. A stem two pixels wide would count
      // twice.
      for (int y = 3; y <= 5; ++y) whole = whole && (row(letter, y) >> x & 1);
      stems += whole;
    }
    EXPECT_EQ(stems, 3) << letter;
  }
}

TEST_F(SampleArchive, EverySoundTheGamePlaysDecodes) {
  const std::vector<std::string> wanted = {"step", "low_step", "bubble", "thup", "spell0", "spell1", "zappp",
                                           "bangsht", "lightning", "fire00", "low_twang", "rumble", "chimehi",
                                           "open", "close", "locked", "portal_go", "portal_locked", "window"};
  // The list above is in no particular order, while the archive's names come sorted. Comparing
  // whole lists also catches a sound that is packed but not listed.
  std::vector<std::string> sorted = wanted;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names_in("sounds/", ".opus"), sorted);
  for (const std::string& name : wanted) {
    const std::unique_ptr<audio::source> source(audio::load(file("sounds/" + name + ".opus"), "opus"));
    EXPECT_GT(source->length(), 1000) << name;
  }
}

TEST_F(SampleArchive, EverySongPlaysSound) {
  EXPECT_EQ(names_in("music/", ".it"), (std::vector<std::string>{"guild", "hollow", "main", "rain", "tunnels"}));
  for (const std::string& name : names_in("music/", ".it")) {
    const std::unique_ptr<audio::source> source(audio::load(file("music/" + name + ".it"), "module"));
    // Room for two samples in each of the 4096 frames; read is given the number of frames, not of
    // samples.
    std::vector<std::int16_t> frames(2 * 4096);
    bool sound = false;
    // A song may start quietly, so up to 40 blocks, or 163840 frames, are tried, and the first
    // sample other than zero ends the search. The buffer starts out as zeros, so a block that read
    // leaves untouched counts as silence.
    for (int block = 0; block < 40 && !sound; ++block) {
      source->read(frames.data(), 4096);
      sound = std::any_of(frames.begin(), frames.end(), [](std::int16_t s) { return s != 0; });
    }
    EXPECT_TRUE(sound) << name;
  }
}

TEST_F(SampleArchive, EveryCutsceneTheTitleNamesReadsItsTextsWhole) {
  const std::vector<std::string> wanted = {"chapter1a", "chapter1b", "chapter2", "chapter3", "chapter4", "chapter5",
                                           "chapter6", "chapter7", "conclusion", "intro"};
  EXPECT_EQ(names_in("cutscenes/", ".txt"), wanted);
  for (const std::string& name : wanted) {
    std::string text;
    resource_archive.read_text("cutscenes/" + name + ".txt", text);
    cutscene_script script(text);
    int commands = 0;
    // Walks the script command by command without running it, taking only the arguments that stand
    // before a text. Errors met on the way show up in the log, which TearDown checks.
    for (std::string line; script.next_line(line);) {
      std::istringstream words(line);
      std::string command, skipped;
      if (!(words >> command) || command.starts_with("#")) continue;
      ++commands;
      // The text comes after two other words in speak, after one in story_box, and straight away
      // in set_text. The stream has to stand at the text before read_text_argument is called, or
      // those words would be read as part of it.
      if (command == "speak") words >> skipped >> skipped;
      if (command == "story_box") words >> skipped;
      if (command == "set_text" || command == "speak" || command == "story_box") read_text_argument(words, script);
    }
    EXPECT_GT(commands, 2) << name;
  }
}

// Made again from the same sources, a file is the same byte for byte.
TEST_F(SampleArchive, TheToolsMakeTheSameFilesAgain) {
  const corvane::testing::temp_folder folder;
  // Needs CORVANE_SOURCE_DIR in the environment, since a std::string cannot be made from the null
  // that getenv returns without it.
  const std::string sample = std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/sample/";
  // Takes the arguments by value, because the tool's bare name is replaced by its full path. The
  // result is the exit status.
  const auto run = [&](std::vector<std::string> argv) {
    argv[0] = std::string(CONTENT_TOOLS_DIR) + "/" + argv[0];
    return corvane::testing::run_program(argv, "/dev/null", (folder / "stdout").string());
  };
  const std::string sheet = (folder / "interface.png").string(), set = (folder / "border").string();
  const std::string sound = (folder / "bangsht").string(), song = (folder / "rain").string();
  // The order counts: mktileset reads the sheet that mkart has just written. Each step is an
  // ASSERT, so a tool that fails is reported itself, not as a difference in the files below.
  ASSERT_EQ(run({"mkart", sample + "art/interface.art", sheet}), 0);
  ASSERT_EQ(run({"mktileset", sheet, sample + "tilesets/border.tiles", set}), 0);
  ASSERT_EQ(run({"mkwav", sample + "sounds/bangsht.sound", sound}), 0);
  ASSERT_EQ(run({"mkmodule", sample + "music/rain.tune", song}), 0);
  // The sheet is not compared directly, only through the tile set made from it.
  EXPECT_EQ(content::read_input_file(set), file("tilesets/border.vantrel_tileset"));
  EXPECT_EQ(content::read_input_file(sound), file("sounds/bangsht.opus"));
  EXPECT_EQ(content::read_input_file(song), file("music/rain.it"));
}

// The names of the top-level "KEYWORD NAME:" blocks of a data table.
std::vector<std::string> block_names(const std::string& file_name, const std::string& keyword) {
  std::string text;
  resource_archive.read_text(file_name, text);
  std::vector<token> tokens;
  tokenize(text, tokens, file_name);
  token_cursor c(tokens);
  std::vector<std::string> names;
  // Each turn uses up one whole block, body included, so the cursor then stands at the next
  // keyword or at the end. Words inside a body are therefore never taken for names.
  while (!c.at_end()) {
    c.expect_keyword(keyword);
    names.push_back(c.expect_word());
    c.expect_symbol(":");
    c.take_block();
  }
  return names;
}

TEST_F(SampleArchive, TheTablesNameWhatTheGameLooksUp) {
  // Sorted here because block_names keeps the order of the table, which is free to change.
  std::vector<std::string> items = block_names("items.txt", "item");
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"COLLAR_SPELL_SUPPRESSION", "ELECTRICAL_MAGIC", "FIRE_MAGIC", "GOLD_COIN",
                                             "HEALING_POTION", "ICE_MAGIC", "IRON_KEY", "MANA_POTION",
                                             "MEDALLION_WATER_BREATHING", "RING_FIRE", "RING_ICE", "RING_LIGHT",
                                             "RING_LIGHTNING", "RING_REAPER", "RING_SPEED", "SHADOW_MAGIC",
                                             "WYRM_HEART"}));
  std::vector<std::string> missiles = block_names("missiles.txt", "missile");
  std::sort(missiles.begin(), missiles.end());
  EXPECT_EQ(missiles, (std::vector<std::string>{"DARK_BOLT", "FLAME_DART", "HORIZ_COLD_BLAST", "LIGHTNING_BALL",
                                                "LIGHT_SPARK", "MINOR_SPARK_0", "MINOR_SPARK_1", "MINOR_SPARK_2",
                                                "MINOR_SPARK_3", "SNOWBALL", "SPARK", "SPIT", "VERT_COLD_BLAST"}));
  std::vector<std::string> particles = block_names("particles.txt", "particle");
  std::sort(particles.begin(), particles.end());
  EXPECT_EQ(particles, (std::vector<std::string>{"acid_gib", "ash", "black_gib", "blood", "frozen_shard", "gib",
                                                 "white_gib"}));
  // Monsters have a file each instead of blocks in one table, so their names come from the folder.
  EXPECT_EQ(names_in("monsters/", ".txt"),
            (std::vector<std::string>{"bat", "bloom", "bone_warden", "cre0704b", "elder", "marsh_gas", "thought",
                                      "trader", "walker", "wyrm"}));
}

// Through the game's own reader, which logs and skips what fails.
TEST_F(SampleArchive, TheGameScriptsNewGameCompiles) {
  std::string text;
  resource_archive.read_text("game.txt", text);
  // Since a failure is skipped and not thrown, missing code is the sign of it. The first check
  // parses the text read here, the second asks for the script the game itself holds.
  EXPECT_TRUE(parse_game_script(text).new_game.code);
  EXPECT_TRUE(game::script().new_game.code);
}

}  // namespace
}  // namespace corvane::vantrel
