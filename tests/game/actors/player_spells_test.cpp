// The heroine's spells driven by the fire action: charging, the rings'
// speed-up, what blocks a spell, the release rules of the basic and strong
// kinds, the missiles and the fire beam, sparks under water, and the
// charge-level operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/actors/particle.hpp"
#include "player_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

class PlayerSpells : public testing::PlayerTest {
 protected:
  // n ticks with fire held (and the other actions given).
  static void fire_for(int n) {
    // The first tick with fire held starts the charge and the later ones add to it, so n ticks
    // from rest give n - 1 ticks of charge.
    for (int i = 0; i < n; ++i) {
      hold({action_fire});
      tick();
    }
  }
  static void rest_for(int n) {
    // The first tick after fire_for is the release, and it still counts as a tick of charge. The
    // tests below rely on that when they count up to a missile.
    for (int i = 0; i < n; ++i) {
      hold({});
      tick();
    }
  }
  static std::vector<boost::intrusive_ptr<Missile>> missiles() { return objects_of<Missile>(); }
  static int mana() { return game::current().mana; }
};

// Ten ticks are short of the sixteen a charge needs, so the release goes straight to recovering.
// The mana stays at 10 because the cost is taken when the cast begins and not when the charge
// starts.
TEST_F(PlayerSpells, ATapShorterThanTheChargeCostsNothing) {
  use_floor();
  wear("ICE_MAGIC");
  Player& p = spawn();
  fire_for(10);
  EXPECT_EQ(p.cast_mode, cast_mode::charging);
  EXPECT_EQ(p.appearance()[0].tile.index, 1);  // the charging column
  rest_for(1);
  EXPECT_EQ(p.cast_mode, cast_mode::recovering);
  EXPECT_EQ(p.appearance()[0].tile.index, 8);  // back to standing still
  rest_for(40);
  EXPECT_EQ(p.cast_mode, cast_mode::idle);
  EXPECT_EQ(mana(), 10);
  EXPECT_TRUE(missiles().empty());
}

TEST_F(PlayerSpells, WithNoLifeLeftSheNeitherWalksNorCastsNorLetsGoOfACharge) {
  use_floor();
  wear("ICE_MAGIC");
  Player& p = spawn();
  ticks(2);  // settled on the floor
  const int x = p.x();
  game::current().life = 0;
  for (int i = 0; i < 40; ++i) {
    hold({action_right, action_fire, action_jump});
    tick();
  }
  EXPECT_EQ(p.x(), x);
  EXPECT_EQ(p.cast_mode, cast_mode::idle);
  // A charge held when her life ran out is not let go either.
  game::current().life = 20;
  hold({});
  tick();
  // Seventeen ticks would fill the charge; the remaining three show that it stays charged for as
  // long as fire is held.
  fire_for(20);
  ASSERT_EQ(p.cast_mode, cast_mode::charged);
  game::current().life = 0;
  // With life left, the first of these ticks would be the release and the missile would be out by
  // the ninth, so twenty are enough to show that nothing comes.
  rest_for(20);
  EXPECT_TRUE(missiles().empty());
  EXPECT_EQ(mana(), 10);
}

TEST_F(PlayerSpells, TheMatchingRingChargesInTwelveTicksInsteadOfSixteen) {
  struct ring_case {
    std::string magic, ring;
    int ticks;
  };
  for (const ring_case& c : {ring_case{"ICE_MAGIC", "", 16},
                             {"ICE_MAGIC", "RING_ICE", 12},
                             {"ICE_MAGIC", "RING_FIRE", 16},
                             {"FIRE_MAGIC", "RING_FIRE", 12},
                             {"ELECTRICAL_MAGIC", "RING_LIGHTNING", 12}}) {
    fresh_start();
    use_floor();
    wear(c.magic);
    if (!c.ring.empty()) wear(c.ring);
    Player& p = spawn();
    fire_for(1);  // starts the charge
    // Together with the starting tick this leaves the charge one tick short. With a time of 16,
    // sixteen ticks of fire are still charging and the seventeenth shows charged; the matching
    // ring brings that down to the thirteenth.
    fire_for(c.ticks - 1);
    EXPECT_EQ(p.cast_mode, cast_mode::charging) << c.magic << " " << c.ring;
    fire_for(1);
    EXPECT_EQ(p.cast_mode, cast_mode::charged) << c.magic << " " << c.ring;
    game::end_session();
  }
}

// The limits lie at 4 mana for the shadow and 1 for ice, so the cases stand on either side of
// each.
TEST_F(PlayerSpells, NoSpellStartsWithoutManaOrUnderTheCollarAndEveryStartEndsThePhase) {
  struct start_case {
    std::string magic, neck;
    int mana;
    bool starts;
  };
  for (const start_case& c : {start_case{"SHADOW_MAGIC", "", 3, false},
                              {"SHADOW_MAGIC", "", 4, true},
                              {"", "", 4, true},  // no magic worn: the shadow
                              {"", "", 3, false},
                              {"ICE_MAGIC", "", 0, false},
                              {"ICE_MAGIC", "", 1, true},
                              {"ICE_MAGIC", "COLLAR_SPELL_SUPPRESSION", 10, false}}) {
    fresh_start();
    use_floor();
    if (!c.magic.empty()) wear(c.magic);
    if (!c.neck.empty()) wear(c.neck);
    game::current().mana = c.mana;
    game::game_variable("player_phase") = 20;
    Player& p = spawn();
    fire_for(1);
    EXPECT_EQ(p.cast_mode, c.starts ? cast_mode::charging : cast_mode::idle) << c.magic << " " << c.mana;
    // An attempt that fails for want of mana leaves the spell as it was on a new Player, which is
    // ice. That is why the shadow cases with 3 mana expect ice here.
    EXPECT_EQ(p.spell, c.starts && c.magic != "ICE_MAGIC" ? spell_kind::shadow : spell_kind::ice);
    // The phase ends at every attempt the collar lets through.
    EXPECT_EQ(game::game_variable("player_phase"), c.neck.empty() ? 0 : 19) << c.magic << " " << c.mana;
    game::end_session();
  }
}

TEST_F(PlayerSpells, TheSnowballLeavesEightTicksAfterTheReleaseFromTheCastingPose) {
  testing::world_config config;
  use_floor();
  wear("ICE_MAGIC");
  testing::sound_recorder sounds;
  Player& p = spawn(200, 272, 2);
  fire_for(17);
  ASSERT_EQ(p.cast_mode, cast_mode::charged);
  rest_for(1);
  EXPECT_EQ(p.cast_mode, cast_mode::casting);
  // The spell is paid for on the release tick, well before the missile exists.
  EXPECT_EQ(mana(), 9);
  rest_for(7);
  EXPECT_TRUE(missiles().empty());
  rest_for(1);
  const auto flying = missiles();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0]->type().name, "SNOWBALL");
  // Standing, casting straight ahead after the cast's fourth tick: (49, 38)
  // in the frame.
  EXPECT_EQ(flying[0]->pixel_x(), 200 + 49 - 32);
  // Her frame starts 32 pixels left of her position and 16 above it, so the launch point is (217,
  // 294). The ball is still there after the tick that made it.
  EXPECT_EQ(flying[0]->pixel_y(), 272 + 38 - 16);
  EXPECT_EQ(flying[0]->dx(), 40);  // 10 pixels per tick
  EXPECT_EQ(flying[0]->dy(), 0);
  EXPECT_EQ(flying[0]->alignment(), 1);
  EXPECT_EQ(p.cast_mode, cast_mode::recovering);
  ASSERT_FALSE(sounds.lines.empty());
  EXPECT_EQ(sounds.lines.back().substr(0, 7), "spell0 ");
}

TEST_F(PlayerSpells, TwoFireMagicsHeldLongBurnTheBeamAndReleasedEarlierThrowADart) {
  testing::world_config config;
  use_floor({{15, 8, '#'}, {15, 9, '#'}});
  wear("FIRE_MAGIC", 2);
  Player& p = spawn(200, 272, 2);
  const auto ahead = testing::add_target(400, 300);
  const auto behind = testing::add_target(120, 300);
  // One starting tick and 64 ticks of charge fill the beam, four times what a basic spell needs.
  fire_for(65);
  EXPECT_EQ(p.spell, spell_kind::fire_beam);
  ASSERT_EQ(p.cast_mode, cast_mode::charged);
  rest_for(1);
  ASSERT_EQ(p.cast_mode, cast_mode::casting);
  // The beam costs 4 mana, from 10 to 6, where the dart further down costs 1.
  EXPECT_EQ(mana(), 6);
  int burning = 0;
  int drawn = 0;
  // Counts the ticks from the release up to and including the one that ends the cast; the limit of
  // 100 stops the loop if the beam never goes out.
  while (p.cast_mode == cast_mode::casting && burning < 100) {
    rest_for(1);
    ++burning;
    for (const sprite_layer& layer : p.appearance()) drawn += layer.tile.tileset == "fire_beam";
  }
  EXPECT_EQ(burning, 32);
  EXPECT_GT(drawn, 0);
  // From (217, 294) the probe's 32-pixel box reaches the wall at 480.
  EXPECT_EQ(p.beam_length, 480 - 16 - 217);
  ASSERT_FALSE(ahead->damage.empty());
  for (const auto& hit : ahead->damage) EXPECT_EQ(hit, (std::pair<int, int>{8, damage_fire}));
  EXPECT_TRUE(behind->damage.empty());
  EXPECT_TRUE(missiles().empty());
  EXPECT_EQ(game::current().life, 20);

  // Gives her time to recover fully, since the next charge has to start from idle.
  rest_for(40);
  fire_for(31);  // the start, then 30 ticks of charge
  EXPECT_EQ(p.spell, spell_kind::fire_beam);
  // The spell stays the fire beam while it charges. Letting go after the basic charge is full but
  // before the beam's is what turns it into plain fire, so a dart flies for 1 mana.
  rest_for(1);
  EXPECT_EQ(p.spell, spell_kind::fire);
  EXPECT_EQ(mana(), 5);
  rest_for(8);
  const auto flying = missiles();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0]->type().name, "FLAME_DART");
  EXPECT_EQ(flying[0]->dx(), 32);
}

TEST_F(PlayerSpells, UnderPowerEveryCastIsTheLightningBallAndItsCostNeverLeavesManaBelowZero) {
  use_floor();
  wear("ICE_MAGIC");
  // The power overrides the ice magic she wears, while the charge still fills in the usual
  // seventeen ticks of fire.
  game::game_variable("player_power") = 100;
  game::current().mana = 2;
  Player& p = spawn();
  fire_for(17);
  EXPECT_EQ(p.spell, spell_kind::lightning_ball);
  ASSERT_EQ(p.cast_mode, cast_mode::charged);
  rest_for(1);
  // The 2 mana she has are used up and the count stops at 0; the ball is cast all the same.
  EXPECT_EQ(mana(), 0);
  rest_for(8);
  ASSERT_EQ(missiles().size(), 1u);
  EXPECT_EQ(missiles()[0]->type().name, "LIGHTNING_BALL");
  EXPECT_EQ(missiles()[0]->dx(), 16);
}

TEST_F(PlayerSpells, AStrongChargeReleasedAtSixteenIsCancelledAndOneTickLaterCastsTheBasicSpell) {
  // Held for 16 ticks, she has 15 of charge and the release makes 16, which is cancelled at no
  // cost. Held for 17, the release makes 17 and the snowball is cast for 1 mana.
  for (const int held : {16, 17}) {
    fresh_start();
    use_floor();
    wear("ICE_MAGIC", 2);
    Player& p = spawn();
    fire_for(held);  // the start, then held - 1 ticks of charge
    rest_for(1);     // the release is the last charge tick
    EXPECT_EQ(p.cast_mode, held == 16 ? cast_mode::recovering : cast_mode::casting) << held;
    EXPECT_EQ(mana(), held == 16 ? 10 : 9);
    rest_for(8);
    EXPECT_EQ(missiles().size(), held == 16 ? 0u : 1u);
    if (held == 17) {
      EXPECT_EQ(missiles()[0]->type().name, "SNOWBALL");
    }
    game::end_session();
  }
}

// In the middle of a pool, the cast's next tick sets the spell off.
class PlayerSpellsUnderWater : public PlayerSpells {
 protected:
  Player& cast_in_pool(int kind) {
    std::vector<std::string> rows = testing::probe_grid(20, 15);
    // Rows 2 to 12 are water, pixels 64 to 415, so at y 200 she is covered from head to foot.
    for (int r = 2; r < 13; ++r) rows[static_cast<std::size_t>(r)] = std::string(20, 'w');
    map = testing::use_probe_map(rows);
    Player& p = spawn(320, 200);
    p.spell = kind;
    p.cast_mode = cast_mode::casting;
    // A cast sets its spell off at the eighth tick, so 7 puts it one step before that. Calling
    // update_spell directly instead of running a tick leaves her and the new missiles where they
    // started.
    p.cast_timer = 7;
    p.update_spell();
    return p;
  }
};

// Where each spark starts, relative to 16 pixels below her position.
strings spark_starts(const Player& p) {
  // Each entry reads as type, offset and speed, so "MINOR_SPARK_0 20,0 32,0" starts 20 pixels to
  // the right and flies right.
  strings out;
  for (const object_ptr& obj : game::all_objects()) {
    const auto* m = dynamic_cast<const Missile*>(obj.get());
    if (m == nullptr) continue;
    out.push_back(m->type().name + " " + std::to_string(m->pixel_x() - p.pixel_x()) + "," +
                  std::to_string(m->pixel_y() - p.pixel_y() - 16) + " " + std::to_string(m->dx()) + "," +
                  std::to_string(m->dy()));
  }
  // Sorted, so that the comparison does not depend on the order in which the sparks were made.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(PlayerSpellsUnderWater, ALightningBallBecomesEightSparks) {
  const Player& p = cast_in_pool(spell_kind::lightning_ball);
  EXPECT_TRUE(p.head_in_water());
  // Pushed 20 pixels sideways and 38 up or down; speeds of 8 pixels per
  // tick straight and 6 on the diagonals, in quarter pixels.
  strings expected{"MINOR_SPARK_2 0,-38 0,-32",     "MINOR_SPARK_1 20,-38 24,-24", "MINOR_SPARK_0 20,0 32,0",
                   "MINOR_SPARK_3 20,38 24,24",     "MINOR_SPARK_2 0,38 0,32",     "MINOR_SPARK_3 -20,38 -24,24",
                   "MINOR_SPARK_0 -20,0 -32,0",     "MINOR_SPARK_1 -20,-38 -24,-24"};
  // Type 0 is used for the two sideways sparks, 2 for up and down, 1 for both upward diagonals and
  // 3 for both downward ones.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(spark_starts(p), expected);
}

TEST_F(PlayerSpellsUnderWater, ASparkBecomesTwoOppositeSparksAndTheDartGoesOut) {
  const Player& p = cast_in_pool(spell_kind::electrical);
  const auto sparks = objects_of<Missile>();
  ASSERT_EQ(sparks.size(), 2u);
  // The test does not fix the direction of the pair, just that the two fly exactly apart.
  EXPECT_EQ(sparks[0]->dx(), -sparks[1]->dx());
  EXPECT_EQ(sparks[0]->dy(), -sparks[1]->dy());
  // This has to be read before the next cast_in_pool, which replaces the heroine that p refers to.
  EXPECT_EQ(p.cast_mode, cast_mode::recovering);
  // Emptied before each further cast, so that the counts cover the missiles of that cast alone.
  game::clear_objects();
  cast_in_pool(spell_kind::fire);
  EXPECT_TRUE(objects_of<Missile>().empty());
  game::clear_objects();
  cast_in_pool(spell_kind::ice);
  ASSERT_EQ(objects_of<Missile>().size(), 1u);
  EXPECT_EQ(objects_of<Missile>()[0]->dx(), 20);  // 5 pixels per tick in water
}

TEST_F(PlayerSpells, ChargeLevelsCostManaUpToTheirLimit) {
  struct charge_case {
    int limit, mana_before, level_before, amount;
    int level, mana_after, mode;
    bool answer;
  };
  // A level takes 400 of the amount and costs 1 mana, so 800 gives two levels and 399 none. The
  // charge is full once the level passes the limit (limit 1 stops at level 2), the mana runs out,
  // or the level reaches 10. With no mana at the start it falls back to idle.
  for (const charge_case& c : {charge_case{9, 5, 0, 800, 2, 3, cast_mode::charging, true},
                               {9, 5, 0, 399, 0, 5, cast_mode::charging, false},
                               {1, 5, 0, 1200, 2, 3, cast_mode::charged, true},
                               {9, 1, 0, 800, 1, 0, cast_mode::charged, true},
                               {9, 0, 0, 100, 0, 0, cast_mode::idle, false},
                               {20, 50, 0, 8000, 10, 40, cast_mode::charged, true}}) {
    Player p(0, 0, 2);
    p.cast_mode = cast_mode::charging;
    p.charge_limit = c.limit;
    // While such a charge builds up, beam_length holds its level and not a length in pixels.
    p.beam_length = c.level_before;
    game::current().mana = c.mana_before;
    EXPECT_EQ(p.accumulate_charge(c.amount), c.answer) << c.limit << " " << c.mana_before << " " << c.amount;
    EXPECT_EQ(p.beam_length, c.level);
    EXPECT_EQ(mana(), c.mana_after);
    EXPECT_EQ(p.cast_mode, c.mode);
  }
}

TEST_F(PlayerSpells, ChargeParticlesAreOnePerLevelAndFollowHer) {
  use_floor();
  Player& p = spawn();
  // Spell 0 gives off no particles even at level 3; with spell 1 the same level gives three.
  p.spell = 0;
  p.beam_length = 3;
  p.emit_charge_particles();
  EXPECT_TRUE(objects_of<particle>().empty());
  p.spell = 1;
  p.emit_charge_particles();
  const auto made = objects_of<particle>();
  ASSERT_EQ(made.size(), 3u);
  for (const auto& piece : made) {
    EXPECT_EQ(piece->type().name, "frost_spell_charge");
    // Each particle is tied to her, which is what lets it follow, and it starts at the point her
    // spells leave from.
    EXPECT_EQ(piece->attached().get(), &p);
    EXPECT_EQ(piece->pixel_x(), p.launch_world_x());
    EXPECT_LE(std::abs(piece->dx()), 12);
  }
}

}  // namespace
}  // namespace corvane::vantrel
