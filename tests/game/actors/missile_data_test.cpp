/*
 * Parses small missile tables from text and checks the types that come out, along with errors
 * logged on the way. Parsing happens in the missile_data constructor, so a log_capture has to be
 * in place before the table is built. Types are then found by name through index_of, whose result
 * is a position in the types list.
 */
#include "game/actors/missile_data.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "actor_fixture.hpp"
#include "game/world/creature.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

class MissileData : public testing::ActorTest {};

TEST_F(MissileData, DamageDefaultsToNoneAndANumberAloneIsPhysical) {
  corvane::testing::log_capture logs;
  const missile_data table(
      "missile a:\n  appearance actor8 0\n"
      "missile b:\n  appearance actor8 0\n  damage 5\n"
      "missile c:\n  appearance actor8 0\n  damage 5 fire\n"
      "missile d:\n  appearance actor8 0\n  damage -0x10 wet\n");
  struct expected {
    const char* name;
    int damage, type;
  };
  // A number may be signed and in hex, so -0x10 reads as -16. An unknown kind is logged and stored
  // as -1, while the damage before it is kept.
  for (const expected& e : {expected{"a", 0, 0}, {"b", 5, damage_physical}, {"c", 5, damage_fire}, {"d", -16, -1}}) {
    const missile_type& t = table.types.at(table.index_of(e.name));
    EXPECT_EQ(t.damage, e.damage) << e.name;
    EXPECT_EQ(t.damage_type, e.type) << e.name;
  }
  EXPECT_EQ(testing::logged_errors(logs), strings{"Illegal damage type: 'wet'"});
}

TEST_F(MissileData, MissingSizesComeFromTheTileAndTheHotSpotIsHalfTheBox) {
  corvane::testing::log_capture logs;
  const missile_data table(
      "missile whole:\n  appearance actor16x8 0\n"
      "missile zero:\n  appearance actor16x8 0\n  width 0\n  height 9\n"
      "missile odd:\n  width 15\n  height 3\n"
      "missile lost:\n  appearance actor8 99\n  height 6\n"
      "missile unset:\n  appearance no_such_set 0\n"
      "missile after:\n  appearance actor8 0\n");
  struct expected {
    const char* name;
    int width, height, hot_x, hot_y;
  };
  // A size that is absent or 0 is taken from the tile, and becomes 1 when no tile can be found.
  // Halves round down: 15 by 3 gives 7 and 1, and a width of 1 gives 0.
  for (const expected& e : {expected{"whole", 16, 8, 8, 4},
                            {"zero", 16, 9, 8, 4},
                            {"odd", 15, 3, 7, 1},
                            {"lost", 1, 6, 0, 3},
                            {"unset", 1, 1, 0, 0},
                            {"after", 8, 8, 4, 4}}) {
    const missile_type& t = table.types.at(table.index_of(e.name));
    EXPECT_EQ(t.width, e.width) << e.name;
    EXPECT_EQ(t.height, e.height) << e.name;
    EXPECT_EQ(t.hot_spot_x, e.hot_x) << e.name;
    EXPECT_EQ(t.hot_spot_y, e.hot_y) << e.name;
  }
  EXPECT_EQ(table.types.size(), 6u);
  const missile_type& whole = table.types[0];
  EXPECT_EQ(whole.appearance.tileset, "actor16x8");
  EXPECT_EQ(whole.appearance.flags, 0);
}

TEST_F(MissileData, FlagsFollowTheirProperties) {
  corvane::testing::log_capture logs;
  const missile_data table(
      "missile bare: mirror\n"
      "missile vert: mirror vert\n"
      "missile both: mirror vert horiz\n"
      "missile odd: mirror foo horiz\n"
      "missile wrong: mirror foo\n"
      "missile fall: gravity\n"
      "missile float_only: float\n"
      "missile all:\n  gravity\n  float\n  underwater\n  rotate\n");
  struct expected {
    const char* name;
    int flags;
  };
  // A mirror without a usable word falls back to 0x08, the horizontal flag, so foo alone still
  // mirrors. The type named all has gravity 0x01, float 0x02 and 0x24 for underwater and rotate
  // together, which makes 0x27.
  for (const expected& e : {expected{"bare", 0x08},
                            {"vert", 0x10},
                            {"both", 0x18},
                            {"odd", 0x08},
                            {"wrong", 0x08},
                            {"fall", 0x01},
                            {"float_only", 0x02},
                            {"all", 0x27}}) {
    EXPECT_EQ(table.types.at(table.index_of(e.name)).flags, e.flags) << e.name;
  }
  EXPECT_EQ(testing::logged_errors(logs),
            (strings{"Illegal type of missile mirroring: foo", "Illegal type of missile mirroring: foo"}));
}

TEST_F(MissileData, BadStatementsAreLoggedAndSkippedAlone) {
  corvane::testing::log_capture logs;
  const missile_data table(
      "missile first:\n  damage 3\n  wobble\n  width 4\n"
      "missile first:\n  damage 9\n"
      "missle typo:\n  damage 1\n"
      "missile colon\n"
      "missile last:\n  width x\n  height 5 5\n  damage 2\n");
  ASSERT_EQ(table.types.size(), 2u);
  EXPECT_EQ(table.types[0].name, "first");
  // The second block of this name is dropped whole, so its damage of 9 does not replace the 3.
  EXPECT_EQ(table.types[0].damage, 3);
  EXPECT_EQ(table.types[0].width, 4);
  EXPECT_EQ(table.types[1].name, "last");
  EXPECT_EQ(table.types[1].damage, 2);
  // The spare 5 does not undo the height read before it.
  EXPECT_EQ(table.types[1].height, 5);
  // Rejected blocks take no place in the list, so this type comes right after the first.
  EXPECT_EQ(table.index_of("last"), 1);
  const strings errors = testing::logged_errors(logs);
  // Must hold before the entries below are indexed. Four of the six are compared by wording, the
  // other two by this count alone.
  ASSERT_EQ(errors.size(), 6u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0], "Illegal missile property: 'wobble'");
  EXPECT_EQ(errors[1], "Duplicate missile name");
  EXPECT_EQ(errors[2], "expected keyword 'missile'");
  EXPECT_EQ(errors[3], "expected symbol ':'");
  try {
    table.index_of("typo");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal missile name: 'typo'");
  }
}

}  // namespace
}  // namespace corvane::vantrel
