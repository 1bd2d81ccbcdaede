// The heroine as an object: her box by chapter and pose, her fixed
// answers, her script face, her damage rules, her stream record and her
// shadow.
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "game/script/scripting_error.hpp"
#include "game/world/actor_services.hpp"
#include "names/predefined_ids.hpp"
#include "monster_fixture.hpp"
#include "player_fixture.hpp"

namespace corvane::vantrel {
namespace {

using Players = testing::PlayerTest;
using strings = std::vector<std::string>;

// Her position is fixed and the box is measured from it, so each pose changes only the top. The
// bottom stays at 48, which keeps her feet on the floor when she crouches or stands up. Chapters 0
// and 1 give a box 48 pixels high, chapters 2 and 5 one of 56, and the crouch one of 32 whatever
// the chapter.
TEST_F(Players, TheBoxFollowsTheChapterAndTheCrouch) {
  struct box_case {
    int chapter, pose;
    int top, bottom;  // relative to the position, in pixels
  };
  for (const box_case& c : {box_case{1, player_pose::standing, 0, 48},
                            {0, player_pose::walking, 0, 48},
                            {2, player_pose::standing, -8, 48},
                            {5, player_pose::falling, -8, 48},
                            {1, player_pose::crouched, 16, 48},
                            {2, player_pose::crouched, 16, 48}}) {
    game::game_variable("chapter") = c.chapter;
    Player p(100, 200, 2);
    p.pose = c.pose;
    EXPECT_EQ(p.width(), 32);
    EXPECT_EQ(p.hot_spot_x(), 16);
    // The hot spot is the distance from the box's top down to the position, hence the opposite
    // sign of the table: a top of -8 is a hot spot of 8, and the crouch's 16 is one of -16.
    EXPECT_EQ(200 - p.hot_spot_y(), 200 + c.top) << c.chapter << " " << c.pose;
    EXPECT_EQ(p.bottom(), 200 + c.bottom) << c.chapter << " " << c.pose;
    EXPECT_EQ(p.sprite_width(), 64);
    EXPECT_EQ(p.sprite_hot_spot_x(), 32);
    // Crouched, the sprite's corner lies 32 pixels lower, at 216 instead of 184 for a position of
    // 200. The body layer's offset of -32 in that pose cancels this, so the two numbers must
    // change together.
    EXPECT_EQ(p.sprite_hot_spot_y(), c.pose == player_pose::crouched ? -16 : 16);
    testing::expect_one_call_answers_agree(p);
  }
}

// Life and radiance are kept in the game state and not in the object, so changing them there
// alters the answers of a player that already exists. With life at 0 she counts as dead and can no
// longer be damaged.
TEST_F(Players, FixedAnswersAndLifeFromTheGameState) {
  game::game_variable("player_radiance") = 77;
  Player p(10, 20, 6);
  EXPECT_EQ(p.radiance(), 77);
  EXPECT_EQ(p.flag_id(), -1);
  EXPECT_EQ(p.z_order(), 12);
  EXPECT_EQ(p.alignment(), 1);
  EXPECT_EQ(p.corner_cut(), 8);
  EXPECT_TRUE(p.always_active());
  EXPECT_FALSE(p.facing_right());
  EXPECT_TRUE(p.can_be_damaged(damage_gas));
  EXPECT_FALSE(p.is_dead());
  game::current().life = 0;
  EXPECT_FALSE(p.can_be_damaged(damage_physical));
  EXPECT_TRUE(p.is_dead());
}

TEST_F(Players, TheActorsMakeAndRecogniseHer) {
  const object_ptr made = actors().make_player(64, 96, 6);
  const auto& p = dynamic_cast<const Player&>(*made);
  EXPECT_EQ(p.pixel_x(), 64);
  EXPECT_EQ(p.pixel_y(), 96);
  EXPECT_EQ(p.facing, 6);
  EXPECT_TRUE(actors().is_player(*made));
  EXPECT_FALSE(actors().is_player(*testing::make_box(0, 0)));
}

TEST_F(Players, TheGameSpawnsHerThroughTheActors) {
  use_floor();
  game::spawn_player(200, 272, 6);
  // The pointer form of the cast gives null for another class, so the assertion below can report
  // it.
  const auto* p = dynamic_cast<const Player*>(game::player().get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->facing, 6);
  EXPECT_EQ(game::all_objects().size(), 1u);  // no shadow asked for
}

// The script names hp and mp reach the game's own life and mana, in both directions. A value that
// cannot become an int must be refused before anything is stored, which is why life is checked
// once more at the end and still has to be 7.
TEST_F(Players, ScriptsReadAndWriteLifeAndMana) {
  Player p(0, 0, 2);
  EXPECT_EQ(p.call_method(qstring("hp"), {}).to_int(), 20);
  EXPECT_EQ(p.call_method(qstring("mp"), {}).to_int(), 10);
  p.set_attribute(qstring("hp"), value(7));
  p.set_attribute(qstring("mp"), value(3));
  EXPECT_EQ(game::current().life, 7);
  EXPECT_EQ(game::current().mana, 3);
  p.set_attribute(qstring("radiance"), value(5));
  EXPECT_EQ(p.call_method(qstring("radiance"), {}).to_int(), 5);
  try {
    p.set_attribute(qstring("hp"), value(object_ptr(new Player(0, 0, 2))));
    FAIL() << "an object is no life";
  } catch (const scripting_error& e) {
    EXPECT_STREQ(e.what(), "object not convertible to int");
  }
  EXPECT_EQ(game::current().life, 7);
}

// The hits build on each other: life goes 20, 20, 19, 18, 16, 15, and radiance, rings and
// resistance stay set from one step to the next. Inserting or reordering a hit changes the numbers
// after it.
TEST_F(Players, DamageIsLessenedByRadianceRingsAndResistance) {
  use_floor();
  testing::world_config config;
  testing::sound_recorder sounds;
  Player& p = spawn();
  p.set_radiance(100);
  // Each point costs 16 of radiance when all of it is absorbed: 3 * 16 = 48, and 100 - 48 leaves
  // 52. Such a hit makes no sound.
  p.take_damage(3, damage_cold);  // 48 of radiance take it all
  EXPECT_EQ(p.radiance(), 52);
  EXPECT_EQ(game::current().life, 20);
  EXPECT_TRUE(sounds.lines.empty());

  p.set_radiance(20);  // two points absorbed, one gets through
  p.take_damage(3, damage_cold);
  // Radiance of 20 is short of the 48 needed. The part that it does absorb is not paid for, so it
  // stays at 20.
  EXPECT_EQ(p.radiance(), 20);
  EXPECT_EQ(game::current().life, 19);
  wear("RING_ICE");
  // Halving rounds up, so a ring cannot turn a remaining point into none.
  p.take_damage(3, damage_cold);  // half of one is still one
  EXPECT_EQ(game::current().life, 18);
  // Only the two hits that cost life have made a sound; the absorbed one is not counted.
  ASSERT_EQ(sounds.lines.size(), 2u);
  EXPECT_EQ(sounds.lines[0].substr(0, 5), "thup ");

  wear("RING_FIRE");
  game::game_variable("player_resistance") = 5;
  p.take_damage(5, damage_fire);  // 5 -> 3 -> 2
  EXPECT_EQ(game::current().life, 16);
  p.take_damage(2, damage_drowning);  // no ring for drowning; resistance 2 -> 1
  EXPECT_EQ(game::current().life, 15);
  EXPECT_EQ(sounds.lines.back().substr(0, 7), "bubble ");
  EXPECT_EQ(objects_of<Bubble>().size(), 1u);  // the drowning effect
}

TEST_F(Players, DamageEqualToLifeKillsAndEndsTheSpell) {
  use_floor();
  Player& p = spawn();
  game::current().life = 4;
  p.cast_mode = cast_mode::casting;
  // Values other than 0 in all these fields, so that the check after her death can see them being
  // cleared.
  p.cast_timer = p.spell = p.charge_limit = p.beam_length = 3;
  p.take_damage(4, damage_physical);
  EXPECT_EQ(game::current().life, 0);
  EXPECT_FALSE(p.alive());  // in pieces
  EXPECT_FALSE(objects_of<particle>().empty());
  EXPECT_EQ(std::vector<int>({p.cast_mode, p.cast_timer, p.spell, p.charge_limit, p.beam_length}),
            std::vector<int>(5, 0));
  p.take_damage(9, damage_physical);  // nothing more happens to the dead
  EXPECT_EQ(game::current().life, 0);
  // Life belongs to the game, so raising it lets a second player be hit. Damage of 50 against 3
  // must stop at 0 and not run to -47.
  game::current().life = 3;
  const boost::intrusive_ptr<Player> q(new Player(0, 0, 2));
  q->take_damage(50, damage_fire);
  EXPECT_EQ(game::current().life, 0);
}

TEST_F(Players, TheRecordRoundTrips) {
  const boost::intrusive_ptr<Player> p = testing::player_with_saved_fields();
  // Only the fields listed here are compared, so a field added to the record has to be added here
  // as well to be covered.
  auto fields = [](const Player& q) {
    return std::vector<int>{q.pixel_x(),   q.pixel_y(),       q.radiance(),  q.vx,        q.vy,
                            q.pose,        q.pose_timer,      q.facing,      q.spell,     q.charge_limit,
                            q.beam_length, q.submerged_ticks, q.cast_timer,  q.cast_mode, q.aim};
  };
  const object_ptr back = testing::read_back(testing::record_of(p));
  EXPECT_EQ(fields(dynamic_cast<const Player&>(*back)), fields(*p));
}

// Streams written by hand for the old versions: the class name, the
// creature part of that version, then the fields it holds.
std::string player_stream(std::uint8_t version, const std::vector<int>& fields) {
  // The leading part grows with the version: three ints up to version 5, five from 6 and six from
  // 12. The player's own fields follow directly, so a wrong count here would shift every one of
  // them.
  std::vector<int> ints{320, 640, -1};  // x, y, flag_id
  if (version >= 6) ints.insert(ints.end(), {0, 0});
  if (version >= 12) ints.push_back(0);
  ints.insert(ints.end(), fields.begin(), fields.end());
  return testing::hand_written_record(version, "player", ints);
}

TEST_F(Players, OlderStreamsReadZeroForTheFieldsTheyLack) {
  struct version_case {
    std::uint8_t version;
    std::vector<int> fields;  // as written
    std::vector<int> read;    // vx vy pose pose_timer facing spell limit length submerged cast_timer mode aim
  };
  // Version 2 has a pose in its stream, but the reader drops it: 5 is written and 0 is read.
  // Version 3 appends the cast mode and keeps the pose, and version 9 appends the aim. Version 10
  // puts charge limit and beam length in the middle, before the submerged ticks, so the 7 and 8
  // that follow must still land in their own fields.
  for (const version_case& c :
       {version_case{2, {1, 2, 5, 3, 6, 2, 7, 8}, {1, 2, 0, 3, 6, 2, 0, 0, 7, 8, 0, 0}},
        {3, {1, 2, 5, 3, 6, 2, 7, 8, 3}, {1, 2, 5, 3, 6, 2, 0, 0, 7, 8, 3, 0}},
        {9, {1, 2, 5, 3, 6, 2, 7, 8, 3, 1}, {1, 2, 5, 3, 6, 2, 0, 0, 7, 8, 3, 1}},
        {10, {1, 2, 5, 3, 6, 2, 4, 9, 7, 8, 3, 1}, {1, 2, 5, 3, 6, 2, 4, 9, 7, 8, 3, 1}}}) {
    const object_ptr back = testing::read_back(player_stream(c.version, c.fields));
    const auto& q = dynamic_cast<const Player&>(*back);
    EXPECT_EQ((std::vector<int>{q.vx, q.vy, q.pose, q.pose_timer, q.facing, q.spell, q.charge_limit, q.beam_length,
                                q.submerged_ticks, q.cast_timer, q.cast_mode, q.aim}),
              c.read)
        << int(c.version);
  }
}

TEST_F(Players, FieldsThatIndexHerTablesAreCheckedOnReading) {
  // A record that reads without complaint, in the same field order as the table above. The facing
  // has to be 2 because 0 is itself refused.
  const std::vector<int> good{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  struct bad_case {
    std::size_t field;
    int value;
  };
  // The limits are tried just outside on both sides where it matters: pose 11 and -1, aim 4 and
  // -1, and speeds one beyond 1024 in either direction. Facing 3 lies between the valid 2 and 6
  // and is refused as well.
  for (const bad_case& c : {bad_case{2, 11}, {2, -1}, {11, -1}, {11, 4}, {5, 7}, {10, 5}, {4, 3}, {4, 0},
                            {0, 1025}, {1, -1025}}) {
    std::vector<int> fields = good;
    fields[c.field] = c.value;
    try {
      testing::read_back(player_stream(20, fields));
      // This does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "field " << c.field << " = " << c.value << " was read";
    } catch (const deserializer::error& e) {
      EXPECT_STREQ(e.what(), "deserialized value out of range") << c.field;
    }
  }
  // Shows that the record itself is sound, so each refusal above comes from the one field changed.
  EXPECT_NO_THROW(testing::read_back(player_stream(20, good)));
}

TEST_F(Players, AStoredFireBeamIsCutToTheBeamsReach) {
  // Drawn a piece per 16 pixels: a damaged length must not become millions.
  for (const auto& [stored, read] : {std::pair{INT_MAX, Player::longest_fire_beam}, {-5, 0}, {120, 120}}) {
    // The beam length is field 7. Unlike the fields above it is clamped and not refused: -5
    // becomes 0, the largest int becomes the longest beam, and 120 is within reach and stays.
    std::vector<int> fields{0, 0, 0, 0, 2, 0, 0, stored, 0, 0, 0, 0};
    const object_ptr back = testing::read_back(player_stream(20, fields));
    EXPECT_EQ(dynamic_cast<const Player&>(*back).beam_length, read) << stored;
  }
}

// Sees the monsters asked for instead of making them.
class monster_requests : public actor_services {
 public:
  // Notes the request as "type x y arg" and hands back a plain box, so the caller has a real
  // object to put into the world without any monster type being loaded.
  object_ptr create_monster(int x, int y, const std::string& type, const value& arg) override {
    asked.push_back(type + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(arg.to_int()));
    return testing::make_box(x, y);
  }
  strings asked;
};

TEST_F(Players, TheShadowFollowsHerWhenTheGameAsksForOne) {
  use_floor();
  Player& p = spawn(120, 200);
  monster_requests services;
  spawn_player_shadow(p, services);
  // With the variable unset no monster may even be requested.
  EXPECT_TRUE(services.asked.empty());
  game::game_variable("player_shadow") = 3;
  spawn_player_shadow(p, services);
  EXPECT_EQ(services.asked, strings{"cre0704b 120 200 3"});
  // She and the box handed back: the shadow is added to the world as well as requested.
  EXPECT_EQ(game::all_objects().size(), 2u);
}

// The whole way: the game spawns her, the actors make the shadow, a
// monster of its own type that is told the variable's value.
TEST_F(Players, HerShadowIsAMonsterMadeBesideHer) {
  // The type has to exist before she is spawned, because spawning makes the shadow at once. Its
  // init code copies the argument into a game variable, where the test can read it afterwards.
  testing::monster_content().put_monster("cre0704b", "on init: $shadow_told = arg\n");
  use_floor();
  game::game_variable("player_shadow") = 3;
  game::spawn_player(200, 272, 6);
  ASSERT_EQ(game::all_objects().size(), 2u);
  const Monster* shadow = nullptr;
  for (const object_ptr& obj : game::all_objects())
    if (const auto* m = dynamic_cast<const Monster*>(obj.get())) shadow = m;
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->pixel_x(), 200);
  EXPECT_EQ(shadow->pixel_y(), 272);
  EXPECT_EQ(game::game_variable("shadow_told"), 3);
}

}  // namespace
}  // namespace corvane::vantrel
