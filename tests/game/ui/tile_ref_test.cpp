/*
 * Checks the life of a tile reference: markers in its name or script text become flags, saving
 * keeps part of it, and the tile is looked up on first use. Construction loads nothing; tile(),
 * set() or a draw fetches the set by name and the result is kept in the reference. That kept
 * result must be dropped once the tile set cache has been cleared.
 */
#include "game/ui/tile_ref.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/deserializer.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/serializer.hpp"
#include "game/script/token_cursor.hpp"
#include "support/log_capture.hpp"
#include "support/tile_content.hpp"

namespace corvane::vantrel {
namespace {

// Markers are taken off the end until another character is met, so the - inside he-ro stays. They
// toggle their bits: two - cancel, and one - clears a 0x40 that was passed in. A name of markers
// alone leaves an empty set name.
TEST(TileRefName, TrailingMarkersBecomeFlagsLastFirst) {
  const struct {
    const char* name;
    int flags_given;
    const char* set;
    int flags;
  } cases[] = {
      {"hero!-", 0, "hero", 0x440}, {"hero*", 0, "hero", 5},    {"hero-+", 0, "hero", 0xc0},
      {"hero--", 0, "hero", 0},     {"hero-", 0x40, "hero", 0}, {"he-ro", 0, "he-ro", 0},
      {"!", 0, "", 0x400},          {"hero", 0x10, "hero", 0x10},
  };
  for (const auto& c : cases) {
    const tile_ref ref(c.name, 3, c.flags_given);
    EXPECT_EQ(ref.tileset, c.set) << c.name;
    EXPECT_EQ(ref.flags, c.flags) << c.name;
    EXPECT_EQ(ref.index, 3);
  }
}

tile_ref parsed(const std::string& text) {
  std::vector<token> tokens;
  tokenize(text, tokens, "refs.txt");
  token_cursor cursor(tokens);
  return tile_ref::parse(cursor);
}

// Markers stand as tokens of their own between name and index and toggle as they do in a name. An
// unknown bracket word is accepted without a flag. 0x485 is 0x400 for !, 5 for * and 0x80 for +.
TEST(TileRefParse, SetMarkersBracketWordsAndIndex) {
  const struct {
    const char* text;
    const char* set;
    int index, flags;
  } cases[] = {
      {"monsters - 12", "monsters", 12, 0x40}, {"monsters [additive] 3", "monsters", 3, 0x800},
      {"fx [mono] 3", "fx", 3, 0x10},          {"fx [shiny] 3", "fx", 3, 0},
      {"items 0x1f", "items", 31, 0},          {"items ! * + 2", "items", 2, 0x485},
      {"items - - 2", "items", 2, 0},          {"items [mono] - [additive] 0", "items", 0, 0x850},
  };
  for (const auto& c : cases) {
    const tile_ref ref = parsed(c.text);
    EXPECT_EQ(ref.tileset, c.set) << c.text;
    EXPECT_EQ(ref.index, c.index) << c.text;
    EXPECT_EQ(ref.flags, c.flags) << c.text;
  }
}

// In turn: no index, a quoted set name, an unclosed bracket and a sign that is no marker.
TEST(TileRefParse, RefusesWhatIsNoReference) {
  for (const char* text : {"items", "\"items\" 3", "items [mono 3", "items / 3"})
    EXPECT_THROW(parsed(text), parse_error) << text;
}

TEST(TileRefSave, KeepsSetAndIndexButNotFlags) {
  std::string stream;
  {
    // The inner scope ends the serializer before the stream is read.
    serializer out(stream, "refs");
    tile_ref("items!", 17, 0x20).save(out);
  }
  deserializer in(stream, "refs");
  // Starts with other values in its fields, so the test shows that load overwrites them and resets
  // the flags to 0 instead of leaving 0x80.
  tile_ref loaded("other", 2, 0x80);
  loaded.load(in);
  EXPECT_EQ(loaded.tileset, "items");
  EXPECT_EQ(loaded.index, 17);
  EXPECT_EQ(loaded.flags, 0);
}

TEST(TileRefResolve, LooksTheTileUpOnceAndKeepsIt) {
  testing::tile_content files;
  content::tile_set_file set(1, 1);
  set.add_filled_picture(0);
  set.add_tile(1, {1});
  files.put_tileset("resolved_once", set);
  corvane::testing::log_capture log;
  const tile_ref present("resolved_once", 1);
  // Index 0 lies inside the set but has no tile, which gives null and one log line. Index 5 is
  // past the end and throws.
  const tile_ref missing("resolved_once", 0);
  EXPECT_TRUE(log.entries().empty()) << "nothing loads before first use";
  const Tile* tile = present.tile();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile, get_tileset("resolved_once")->tile(1).get());
  EXPECT_EQ(present.tile(), tile);
  // The failed look-up is remembered too: two tile() calls and a draw log one message.
  EXPECT_EQ(missing.tile(), nullptr);
  EXPECT_EQ(missing.tile(), nullptr);
  missing.draw(0, 0, 0);
  EXPECT_EQ(log.count("Attempted to access missing tile: resolved_once:0"), 1u);
  EXPECT_EQ(log.count("Loading tileset resolved_once..."), 1u);
  EXPECT_THROW(tile_ref("resolved_once", 5).tile(), std::out_of_range);
  // The set is there for any index, missing tiles too.
  EXPECT_EQ(&tile_ref("resolved_once", 5).set(), get_tileset("resolved_once").get());
  EXPECT_EQ(&missing.set(), &missing.set());
  EXPECT_EQ(missing.set().tile_width(), 1);
  EXPECT_EQ(log.count("Loading tileset resolved_once..."), 1u);
}

TEST(TileRefResolve, LooksTheTileUpAgainOnceTheSetsAreReleased) {
  testing::tile_content files;
  content::tile_set_file set(2, 3);
  set.add_filled_picture(0);
  set.add_tile(0, {1});
  files.put_tileset("released_sets", set);
  const tile_ref ref("released_sets", 0);
  ASSERT_NE(ref.tile(), nullptr);
  EXPECT_EQ(ref.set().tile_height(), 3);
  // Copied after the look-up, so the copy carries the kept tile and has to notice the release by
  // itself.
  const tile_ref copy = ref;
  // What an SDL guard's end does: the sets go, the tile held here stays.
  clear_tileset_cache();
  const boost::shared_ptr<TileSet> reloaded = get_tileset("released_sets");
  // A kept tile from before the release would still refer to its old set, which is gone. Both
  // references must therefore give the reloaded set's tile, and reading the height 3 through it
  // shows that its set is alive.
  for (const tile_ref* r : {&ref, &copy}) {
    ASSERT_EQ(r->tile(), reloaded->tile(0).get());
    EXPECT_EQ(&r->tile()->set(), reloaded.get());
    EXPECT_EQ(&r->set(), reloaded.get());
    EXPECT_EQ(r->tile()->set().tile_height(), 3);
  }
}

}  // namespace
}  // namespace corvane::vantrel
