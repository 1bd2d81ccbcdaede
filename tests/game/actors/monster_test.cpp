// Monsters in the world: damage and death, breath and touch damage, the
// state machine, cold, the boss bar and the events.
#include <gtest/gtest.h>

#include "../world/status_bar_tiles.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/particle.hpp"
#include "game/world/hud.hpp"
#include "monster_fixture.hpp"
#include "support/fresh_process.hpp"
#include "util/exception.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// A floor along row 5: a monster of the default box stands on it at pixel
// y 144.
class Monsters : public testing::MonsterTest {
 protected:
  // The base set-up runs first and the floor is laid afterwards. A test that needs other ground
  // calls use_grid again, as the water test does.
  void SetUp() override {
    MonsterTest::SetUp();
    use_grid(floor_row(5));
  }
  // Twenty solid cells, columns 0 to 19. Cells are 32 pixels high, so the top of row 5 is pixel y
  // 160, where a monster standing on the floor has its bottom.
  static std::vector<std::tuple<int, int, char>> floor_row(int row) {
    std::vector<std::tuple<int, int, char>> cells;
    for (int c = 0; c < 20; ++c) cells.emplace_back(c, row, '#');
    return cells;
  }
};

// Every run of the damage handler shifts $hits one decimal place and adds arg + 1, so the number
// keeps both the count and the order of the runs. The event's arg is 1 for a lethal hit and 0
// otherwise: one hit survived reads 1, one lethal hit reads 2, and 0 means that the handler never
// ran.
constexpr const char* damage_record = "on damage: $hits = $hits * 10 + arg + 1\non death: $deaths = $deaths + 1\n";

// Halving rounds up: 5 points of fire become (5 + 1) / 2 = 3. The light case also pins the order.
// Doubled first, 5 becomes 10 and then (10 + 1) / 2 = 5, leaving 15 of 20 hp; halved first it
// would be 3 and then 6, leaving 14. A monster already at 0 hp or below takes nothing and gets no
// damage event.
TEST_F(Monsters, DamageGoesThroughImmunityVulnerabilityAndResistance) {
  load_type("resistant", std::string("resist fire light\nvulnerable light\nimmune acid\n") + damage_record);
  struct damage_case {
    int hp, amount, type;
    int hp_after, hits;
    bool alive_after;
  } cases[] = {
      // Resisted to 3, which 3 hp do not outlast: lethal; the burning death
      // comes later.
      {3, 5, damage_fire, 0, 2, true},
      {20, 5, damage_light, 15, 1, true},  // doubled, then halved
      {20, 5, damage_acid, 20, 0, true},
      {20, 5, damage_physical, 15, 1, true},
      {5, 5, damage_physical, 0, 2, false},  // gibs at once
      {20, 7, damage_fire, 16, 1, true},     // (7 + 1) / 2
      {20, 5, -1, 15, 1, true},              // an unknown type matches no mask
      {-2, 5, damage_physical, -2, 0, true},
      {0, 5, damage_physical, 0, 0, true},
  };
  for (const damage_case& c : cases) {
    const boost::intrusive_ptr<Monster> m = add("resistant", 100, 144);
    m->hp = c.hp;
    // The digits pile up in a game variable that outlives the monster, so each case has to start
    // from 0.
    game::game_variable("hits") = 0;
    m->take_damage(c.amount, c.type);
    EXPECT_EQ(m->hp, c.hp_after) << c.hp << " " << c.amount << " " << c.type;
    EXPECT_EQ(variable("hits"), c.hits) << c.hp << " " << c.amount << " " << c.type;
    // Being alive is tracked apart from the hit points: the fire case ends with 0 hp and is still
    // alive, while the physical one with 0 hp is not.
    EXPECT_EQ(m->alive(), c.alive_after) << c.hp << " " << c.amount << " " << c.type;
  }
}

TEST_F(Monsters, ImmunityAndDeathDecideWhatCanDamageThem) {
  const boost::intrusive_ptr<Monster> m = spawn("immune_to_acid", "immune acid\n", 100, 144);
  EXPECT_FALSE(m->can_be_damaged(damage_acid));
  EXPECT_TRUE(m->can_be_damaged(damage_fire));
  // Type -1 stands for no known type, so no immunity can match it.
  EXPECT_TRUE(m->can_be_damaged(-1));
  m->hp = 0;
  // With no hp left the answer is no for each type from -1 up to damage_gas, whether the monster
  // is immune to it or not.
  for (int type = -1; type <= damage_gas; ++type) EXPECT_FALSE(m->can_be_damaged(type)) << type;
}

// Three points of cold cost 3 * 16 = 48 radiance, so 100 falls to 52, the hit points stay whole
// and no damage event runs. Ten points would need 160. With only 1 radiance the hit goes through,
// the radiance stays at 1 and 9 hp are lost.
TEST_F(Monsters, RadianceAbsorbsColdAtSixteenPerPoint) {
  load_type("warm", damage_record);
  const boost::intrusive_ptr<Monster> m = add("warm", 100, 144);
  m->hp = 20;
  m->set_radiance(100);
  m->take_damage(3, damage_cold);
  EXPECT_EQ(m->radiance(), 52);
  EXPECT_EQ(m->hp, 20);
  EXPECT_EQ(variable("hits"), 0);
  m->set_radiance(1);
  m->take_damage(10, damage_cold);
  EXPECT_EQ(m->radiance(), 1);
  EXPECT_EQ(m->hp, 11);
  // Not absorbed, so the cold's status follows.
  EXPECT_EQ(m->status_kind(), damage_cold);
  // The cold lasts four ticks for each hit point it took: 9 * 4 = 36. The freezing test below
  // relies on the same rate, 5 * 4 = 20.
  EXPECT_EQ(m->status_timer(), 36);
}

TEST_F(Monsters, UnderWaterTheyLoseTwoHpEveryEighthTickAfterThirtyTwo) {
  std::vector<std::tuple<int, int, char>> cells;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) cells.emplace_back(c, r, 'w');
  // This replaces the floor from SetUp, leaving a block of water six cells wide and five high,
  // which covers pixels 0 to 191 across.
  use_grid(cells);
  const boost::intrusive_ptr<Monster> m = spawn("swimmer_in_trouble", "no_blood\n", 80, 80);
  m->hp = 100;
  // Collects the zero-based ticks on which hp changed, so the test pins the rhythm of the loss and
  // not just its total.
  std::vector<int> hurt_at;
  for (int t = 0; t < 50; ++t) {
    const int before = m->hp;
    tick();
    if (m->hp != before) hurt_at.push_back(t);
  }
  // Breath counts up from 0 and stops at 32. Only then does the water hurt, at 2 hp each on ticks
  // 32, 40 and 48, which takes 100 down to 94.
  EXPECT_EQ(hurt_at, (std::vector<int>{32, 40, 48}));
  EXPECT_EQ(m->hp, 94);
  EXPECT_EQ(m->breath, 32);
  // Out of the water the breath comes back at once.
  m->set_x(400);
  // Pixel 400 lies in column 12, well past the water's last column, 5. A single tick there is
  // enough to bring the count back to 0.
  tick();
  EXPECT_EQ(m->breath, 0);
}

TEST_F(Monsters, TouchDamageHitsTheHeroineEveryEighthTick) {
  const boost::intrusive_ptr<testing::heroine_double> her = add_heroine(110, 144);
  const auto bystander = testing::add_target(90, 144, 0);
  spawn("toucher", "touch_damage 3\n", 100, 144);
  // Seventeen ticks cover frames 0 to 16, so hits land on frames 0, 8 and 16. Each recorded pair
  // is the amount and then the type, with 3 as the type when the definition names none. The
  // bystander stands as near as the heroine, so it is its side and not the distance that spares
  // it.
  tick(17);
  EXPECT_EQ(her->damage, (std::vector<std::pair<int, int>>{{3, 3}, {3, 3}, {3, 3}}));
  EXPECT_TRUE(bystander->damage.empty());
}

TEST_F(Monsters, DamageAllHitsEveryOtherSideAndASidelessMonsterHitsAll) {
  const boost::intrusive_ptr<testing::heroine_double> her = add_heroine(110, 144);
  const auto neutral = testing::add_target(90, 144, 0);
  // The last argument is the target's side, and 2 is the side a monster has unless its type says
  // otherwise. This target stands closer than the neutral one, so only its side can keep it
  // unhurt.
  const auto own_side = testing::add_target(95, 144, 2);
  spawn("sweeper", "touch_damage 2 fire\ndamage_all\n", 100, 144);
  tick();
  const std::vector<std::pair<int, int>> one_hit{{2, 6}};
  EXPECT_EQ(her->damage, one_hit);
  EXPECT_EQ(neutral->damage, one_hit);
  EXPECT_TRUE(own_side->damage.empty());

  game::clear_objects();
  // Touch damage lands on every eighth frame only. The count goes back to 0 so that the single
  // tick below falls on such a frame.
  game::current().frame_count = 0;
  const auto other_neutral = testing::add_target(90, 144, 0);
  // Sharing alignment 0 with the target does not protect it: a monster without a side has no
  // allies to spare.
  spawn("sideless_sweeper", "touch_damage 2 fire\ndamage_all\nalignment 0\n", 100, 144);
  tick();
  EXPECT_EQ(other_neutral->damage, one_hit);
}

// Each handler appends a digit of its own to $t, odd for entering and even for leaving, so the
// number spells out the order of the calls. The blocks without a number only group what they
// enclose: their handlers run when a change crosses their border, on the way into or out of state
// 1.
constexpr const char* nested_states =
    "state:\n"
    "    on enter_state: $t = $t * 10 + 1\n"
    "    on leave_state: $t = $t * 10 + 2\n"
    "    state:\n"
    "        on enter_state: $t = $t * 10 + 3\n"
    "        on leave_state: $t = $t * 10 + 4\n"
    "        state 1:\n"
    "            on enter_state: $t = $t * 10 + 5\n"
    "            on leave_state: $t = $t * 10 + 6\n"
    "state 2:\n"
    "    on enter_state: $t = $t * 10 + 7\n"
    "    on leave_state: $t = $t * 10 + 8\n";

TEST_F(Monsters, TransitionsLeaveInnermostFirstAndEnterOutermostFirst) {
  const boost::intrusive_ptr<Monster> m = spawn("nested", nested_states, 100, 144);
  struct step {
    int to;
    // From 0 to 1 the three enter handlers run from the outside in: 1, 3, 5. From 1 to 2 the leave
    // handlers run from the inside out, 6, 4, 2, and then state 2 is entered with 7. State 3 has
    // no block, so going there from 0 runs nothing, yet it is stored and the frame still starts
    // over.
    int trace;
  } steps[] = {{1, 135}, {2, 6427}, {0, 8}, {3, 0}, {1, 135}};
  for (const step& s : steps) {
    game::game_variable("t") = 0;
    // Any value but 0 will do here; it makes the restart of the frame count visible after each
    // change.
    m->frame = 9;
    m->set_attribute(qstring("state"), s.to);
    EXPECT_EQ(variable("t"), s.trace) << s.to;
    EXPECT_EQ(m->state(), s.to);
    EXPECT_EQ(m->frame, 0);
  }
}

// The leave and enter handlers run before the change is stored: they read
// the old state and frame, and a state one of them sets gives way to the
// change it runs in.
TEST_F(Monsters, HandlersReadTheOldStateDuringATransition) {
  const boost::intrusive_ptr<Monster> m = spawn("looks_back",
                                                "state 1:\n"
                                                "    on enter_state:\n"
                                                "        $entered_from = state * 100 + frame\n"
                                                "        state = 2\n"
                                                "    on leave_state: $left_from = state * 100 + frame\n"
                                                "state 2:\n"
                                                "    on enter_state: $t = $t * 10 + 3\n",
                                                100, 144);
  game::game_variable("t") = 0;
  m->frame = 7;
  m->set_state(1);
  // State 0 * 100 + frame 7: the enter handler of state 1 still reads the state being left.
  EXPECT_EQ(variable("entered_from"), 7);
  // The nested change to state 2 did run that state's enter handler, although the monster ends up
  // in state 1.
  EXPECT_EQ(variable("t"), 3);
  EXPECT_EQ(m->state(), 1);
  EXPECT_EQ(m->frame, 0);
  m->frame = 5;
  m->set_state(0);
  // State 1 * 100 + frame 5, read before either is replaced.
  EXPECT_EQ(variable("left_from"), 105);
  EXPECT_EQ(m->state(), 0);
  EXPECT_EQ(m->frame, 0);
}

TEST_F(Monsters, SettingTheCurrentStateChangesNothing) {
  const boost::intrusive_ptr<Monster> m = spawn("steady", nested_states, 100, 144);
  m->frame = 7;
  m->set_attribute(qstring("state"), 0);
  EXPECT_EQ(m->frame, 7);
  game::game_variable("t") = 0;
  // Only the low four bits count, so 16 names state 0 and 17 names state 1. The check for an
  // unchanged state compares the number as given: 16 differs from 0, so the frame starts over, but
  // no block is crossed and no handler runs.
  m->set_attribute(qstring("state"), 16);
  EXPECT_EQ(m->state(), 0);
  EXPECT_EQ(m->frame, 0);
  EXPECT_EQ(variable("t"), 0);
  m->set_attribute(qstring("state"), 17);
  EXPECT_EQ(m->state(), 1);
  EXPECT_EQ(variable("t"), 135);
}

// A state of another size and solidity is what the area queries see from
// the change on, before the monster next moves.
TEST_F(Monsters, TheAreaQueriesSeeANewStatesBoxAndSolidityAtOnce) {
  // At x 100 the first box spans pixels 92 to 108 and the box of state 1 spans 68 to 132. Pixel
  // 120 is therefore inside in state 1 only, and pixel 100 is inside in both, where only solidity
  // can change the answer.
  const boost::intrusive_ptr<Monster> m = spawn("grows_solid",
                                                "width 16\nheight 16\nx_offset 8\ny_offset 8\n"
                                                "state 1:\n"
                                                "    solid\n"
                                                "    width 64\n"
                                                "    x_offset 32\n",
                                                100, 100);
  // The area queries take eighths of a pixel, hence the factor 8; the rectangle is one pixel wide
  // and high. The filter accepts everything, so only the request for solid entities narrows the
  // result.
  auto solid_at = [](int x, int y) {
    std::vector<met_entity> met;
    auto any = [](const entity&, const fine_box&) { return true; };
    game::entities_in_rect(8LL * x, 8LL * y, 8LL * x + 8, 8LL * y + 8, true, any, met);
    return met.size();
  };
  auto indexed_at = [](int x, int y) { return game::objects_in_rect_indexed(8LL * x, 8LL * y, 8LL * x + 8, 8LL * y + 8); };
  EXPECT_TRUE(indexed_at(120, 100).empty());
  EXPECT_EQ(solid_at(100, 100), 0u);
  m->set_state(1);
  // The index must agree with a plain scan over the objects. The size check that follows rules out
  // that both agree on finding nothing.
  EXPECT_EQ(indexed_at(120, 100), game::objects_in_rect_by_scan(8 * 120, 8 * 100, 8 * 121, 8 * 101));
  EXPECT_EQ(indexed_at(120, 100).size(), 1u);
  EXPECT_EQ(solid_at(120, 100), 1u);
  m->set_state(0);
  EXPECT_TRUE(indexed_at(120, 100).empty());
  EXPECT_EQ(solid_at(100, 100), 0u);
}

TEST_F(Monsters, WithADyingStateDeathMovesIntoStateFifteenAndUpdatesGoOn) {
  const boost::intrusive_ptr<Monster> m = spawn("dies_slowly",
                                                "on damage: $t = $t * 10 + 1 + arg\n"
                                                "on death: $t = $t * 10 + 5\n"
                                                "state 1:\n"
                                                "    on leave_state: $t = $t * 10 + 3\n"
                                                "state 15:\n"
                                                "    on enter_state: $t = $t * 10 + 4\n"
                                                "    on update: $u = $u + 1\n",
                                                100, 144, 0);
  m->set_state(1);
  m->hp = 4;
  m->frame = 3;
  m->take_damage(4, damage_physical);
  // Read the digits from the left: the lethal damage event (1 + arg 1 = 2), leaving state 1 (3),
  // entering state 15 (4) and last the death event (5). The death handler thus runs when the
  // monster is already in its dying state.
  EXPECT_EQ(variable("t"), 2345);
  EXPECT_EQ(m->state(), 15);
  EXPECT_EQ(m->frame, 0);
  EXPECT_TRUE(m->alive());
  // Nothing removes the monster by itself here: it keeps updating at 0 hp, stays alive and throws
  // no pieces.
  tick(3);
  EXPECT_EQ(variable("u"), 3);
  EXPECT_EQ(m->hp, 0);
  EXPECT_TRUE(m->alive());
  EXPECT_TRUE(objects_of<particle>().empty());
}

TEST_F(Monsters, ACustomDeathRunsDeathAndLeavesWithoutPieces) {
  const boost::intrusive_ptr<Monster> m =
      spawn("quiet_death", std::string("custom_death\nappearance actor8 0\n") + damage_record, 100, 144);
  m->take_damage(5, damage_physical);
  EXPECT_EQ(variable("deaths"), 1);
  EXPECT_FALSE(m->alive());
  tick();
  EXPECT_TRUE(objects_of<Monster>().empty());
  EXPECT_TRUE(objects_of<particle>().empty());
}

TEST_F(Monsters, AnOrdinaryDeathBreaksTheSpriteIntoGibsAndClearsTheFlag) {
  load_type("gibbed", std::string("appearance actor8 0\n") + damage_record);
  // The maker returns a pointer to the general object type. The reference count lives in the
  // object itself, so a second intrusive pointer built from the raw one shares the count, and the
  // temporary holds the object until then.
  const boost::intrusive_ptr<Monster> m(static_cast<Monster*>(create_monster_with_id(100, 144, 6, "gibbed", 0).get()));
  game::add_object(m);
  EXPECT_TRUE(game::level_flag(6));
  m->take_damage(5, damage_physical);
  EXPECT_FALSE(m->alive());
  EXPECT_EQ(variable("deaths"), 1);
  // The flag with the monster's id reads as set while it lives, and its death clears it.
  EXPECT_FALSE(game::level_flag(6));
  const auto pieces = objects_of<particle>();
  ASSERT_FALSE(pieces.empty());
  for (const auto& p : pieces) EXPECT_EQ(p->type().name, "gib");
}

TEST_F(Monsters, AColdDeathFreezesFallsAndShattersOnLanding) {
  const boost::intrusive_ptr<Monster> m = spawn("frozen_faller", damage_record, 100, 80);
  m->take_damage(1, damage_cold);
  EXPECT_EQ(m->hp, 0);
  int ticks = 0;
  // A lethal cold hit leaves the monster alive at 0 hp until it lands, so the loop waits for the
  // landing. The bound of 40 ends the test if it never does.
  while (m->alive() && ticks < 40) {
    tick();
    ++ticks;
  }
  EXPECT_LT(ticks, 32);
  // It shattered on top of the floor row, 5 * 32 = 160, and not in the air.
  EXPECT_EQ(m->bottom(), 160);
  EXPECT_EQ(variable("deaths"), 1);
  // The pointer m still holds the object, but further ticks must not run its death a second time.
  tick(3);
  EXPECT_EQ(variable("deaths"), 1);
}

TEST_F(Monsters, FrozenMonstersOnlyFallUnlessTheyShrugOffTheCold) {
  struct cold_case {
    const char* flags;
    // Updates out of ten chilled ticks: none when frozen, every other one with no_freeze alone,
    // and all ten with no_chill, whether or not no_freeze is there too.
    int updates;
  } cases[] = {{"", 0}, {"no_freeze\n", 5}, {"no_chill\n", 10}, {"no_freeze\nno_chill\n", 10}};
  int n = 0;
  for (const cold_case& c : cases) {
    // The text of the type differs from case to case, so each gets a name of its own.
    const std::string name = "chilled" + std::to_string(n++);
    const boost::intrusive_ptr<Monster> m =
        spawn(name, std::string(c.flags) + "on update: $u = $u + 1\n", 100, 40);
    m->hp = 100;
    m->take_damage(5, damage_cold);
    // Five points of cold last 20 ticks, so the ten counted below all fall within the chill.
    ASSERT_EQ(m->status_timer(), 20);
    game::game_variable("u") = 0;
    const int y = m->y();
    tick(10);
    EXPECT_EQ(variable("u"), c.updates) << c.flags;
    // Held by the cold, it still falls.
    if (c.updates == 0) {
      EXPECT_GT(m->y(), y);
    }
    // The monster has to leave the world before the next case, or its update handler would go on
    // adding to the shared $u.
    m->mark_dead();
    game::erase_dead();
  }
}

TEST_F(Monsters, TwoBossesStackTheirBars) {
  testing::mount_bar_tiles();
  load_type("boss_a", "boss\non init: hp = 20\n");
  const boost::intrusive_ptr<Monster> a = add("boss_a", 100, 144);
  const boost::intrusive_ptr<Monster> b = add("boss_a", 200, 144);
  const boost::intrusive_ptr<Monster> plain = spawn("not_a_boss", "on init: hp = 20\n", 300, 144);
  EXPECT_TRUE(a->always_active());
  // The bar is laid out by the maximum of 20: at half its hit points this boss has its bar start
  // at the same x as the other.
  b->hp = 10;
  // Each boss bar drawn takes the next row and raises this count, so it must start at 0. The first
  // bar lies at y 16 and the second at 32, and the ordinary monster, drawn first, uses up no row.
  game::current().hud_bar_count = 0;
  testing::draw_recorder draws;
  plain->draw_hud();
  a->draw_hud();
  b->draw_hud();
  EXPECT_EQ(game::current().hud_bar_count, 2);
  strings caps;
  for (const std::string& line : draws.lines)
    if (line.find("bitmap #00006000") == 0) caps.push_back(line);
  // Right-aligned: a 20-point bar starts 37 pixels left of 624.
  EXPECT_EQ(caps, (strings{"bitmap #00006000 at 587,16 src 0,0 size 16x16", "bitmap #00006000 at 587,32 src 0,0 size 16x16"}));
}

TEST_F(Monsters, EventsSeeTheirArgumentsAndTheDrawPosition) {
  const boost::intrusive_ptr<Monster> m = spawn("listener",
                                                "on init: $i = arg\n"
                                                "on notify: $n = event() * 10 + arg\n"
                                                "on draw: $d = event()\n"
                                                "on interact: $a = 1\n",
                                                100, 144, 42);
  EXPECT_EQ(variable("i"), 42);
  // Its init handler sets no hit points, so the maximum stays at the default of 1.
  EXPECT_EQ(m->max_hp, 1);
  m->notify(3, 2);
  // In a notification event() gives the first argument and arg the second: 3 * 10 + 2 = 32. While
  // drawing, event() gives the x position in finer units than pixels, as the next check shows.
  EXPECT_EQ(variable("n"), 32);
  m->draw_subpixel(game::current_frame_view(0), 1234, 5);
  EXPECT_EQ(variable("d"), 1234);
  EXPECT_TRUE(m->interact());
  EXPECT_EQ(variable("a"), 1);
  const boost::intrusive_ptr<Monster> mute = spawn("mute", "width 8\n", 50, 144);
  // The result tells whether the type has an interact handler, so one without it answers false.
  EXPECT_FALSE(mute->interact());
}

TEST_F(Monsters, InitSetsTheHitPointsAndTheMaximum) {
  load_type("sturdy", "on init: hp = arg * 2\n");
  // Init runs during creation, before the object is in any world: arg 7 gives 7 * 2 = 14 hp, and
  // the maximum is taken from that.
  const object_ptr obj = actors().create_monster_with_id(40, 144, 3, "sturdy", 7);
  const auto& m = static_cast<const Monster&>(*obj);
  EXPECT_EQ(m.hp, 14);
  EXPECT_EQ(m.max_hp, 14);
  EXPECT_EQ(m.flag_id(), 3);
  EXPECT_EQ(m.pixel_x(), 40);
  // Made without an id, a monster carries -1. The temporary pointer lives to the end of the whole
  // expression, long enough for the read.
  EXPECT_EQ(static_cast<const Monster&>(*actors().create_monster(1, 2, "sturdy", 1)).flag_id(), -1);
  EXPECT_THROW(actors().create_monster(1, 2, "no_such_type", 0), file_not_found);
}

TEST_F(Monsters, TypeNamesThatAreNoPlainNamesAreRefusedBeforeAnyRead) {
  // Files the refused names would reach, each a valid monster type.
  testing::monster_content().put_text("escaped.txt", "width 8\n");
  testing::monster_content().put_text("monsters/sub/nested.txt", "width 8\n");
  // The files above exist, so a name that slipped through to the reader would make a monster and
  // fail the test. The message is compared as well, to tell a refusal from some other error.
  for (const std::string name : {"../escaped", "sub/nested", "..", ""}) {
    try {
      actors().create_monster(1, 2, name, 0);
      ADD_FAILURE() << "made a monster of type '" << name << "'";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), refused_name_message("monster type", name));
    }
  }
  // From a script: the error of the event that made it.
  const boost::intrusive_ptr<Monster> m =
      spawn("escape_maker", "on init: create_monster(0, 0, \"../escaped\", 0)\n", 100, 144);
  strings errors = log.texts(log_error);
  // Without the note of a set loaded with no SDL guard to hook into.
  std::erase_if(errors, [](const std::string& t) { return t.rfind("Shutdown hook", 0) == 0; });
  // The direct calls threw to their caller and left nothing in the log, so the one entry comes
  // from the script. Init is event 1 in that message.
  EXPECT_EQ(errors,
            strings{"Exception in monster 'escape_maker' event '1': " +
                    refused_name_message("monster type", "../escaped")});
  // Only the maker itself is in the world: the refused monster was never added, and the failed
  // init did not remove the one that ran it.
  EXPECT_EQ(game::object_list().size(), 1u);
}

TEST_F(Monsters, AFailingEventIsLoggedOncePerRunAndTheMonsterLivesOn) {
  const boost::intrusive_ptr<Monster> m = spawn("short_of_arguments", "on update: launch_light_beam(1)\n", 100, 144);
  tick(3);
  int failures = 0;
  for (const std::string& line : log.texts(log_error))
    if (line.find("Exception in monster 'short_of_arguments' event '0': ") == 0) ++failures;
  // The handler, event 0, fails anew on each of the three ticks. It is not switched off after the
  // first failure, and the frame count below keeps running too.
  EXPECT_EQ(failures, 3);
  EXPECT_TRUE(m->alive());
  EXPECT_EQ(m->frame, 3);
}

// The heroine's reward for a kill while she wears the reaper's ring.
void expect_the_reaper_ring_rewarding_kills() {
  testing::world_content files;
  files.put_items("item RING_REAPER:\n    equip_pos RING\n");
  files.put_monster("reaped", "custom_death\n");
  // A reference to the shared state, so what a kill changes can be read through it without
  // fetching it again.
  game::state& s = game::current();
  s.life = 5;
  s.max_life = 10;
  s.mana = 10;
  s.max_mana = 10;
  // The victim never joins the world and is released when the call ends; the hit alone triggers
  // the reward.
  const auto kill = [] {
    const object_ptr m = create_monster(10, 10, "reaped", 0);
    static_cast<Monster&>(*m).take_damage(1, damage_physical);
  };
  kill();
  EXPECT_EQ(s.life, 5);
  game_inventory().add(item_index("RING_REAPER"), 1);
  game_inventory().equip(item_index("RING_REAPER"));
  kill();
  // One point of life is added. Mana is already at its maximum of 10, so the reward leaves it
  // there.
  EXPECT_EQ(s.life, 6);
  EXPECT_EQ(s.mana, 10);
  // Mana now has room to grow, so an unchanged 3 shows that a heroine with no life left gets
  // neither part of the reward.
  s.mana = 3;
  s.life = 0;
  kill();
  EXPECT_EQ(s.life, 0);
  EXPECT_EQ(s.mana, 3);
}

TEST(MonsterDeath, TheReaperRingAddsLifeAndManaUpToTheMaxima) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(expect_the_reaper_ring_rewarding_kills());
}

}  // namespace
}  // namespace corvane::vantrel
