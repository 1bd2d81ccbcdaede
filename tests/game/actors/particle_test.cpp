/*
 * Checks particles from their text definitions through to their life in the game. A particle_types
 * table is parsed from statements and looked up by name; the actor services make a particle of
 * such a type, and each update then ages it, applies friction and gravity and moves it until its
 * frames run out. Most tests use the types of the shared fixture and call update directly, so the
 * expected speeds and positions, in eighths of a pixel, can be worked out by hand.
 */
#include "game/actors/particle.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "actor_fixture.hpp"
#include "game/actors/bubble.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/creature.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

TEST(ParticleTypes, ReadEveryPropertyAndDeriveTheFadeAges) {
  const particle_types table(
      "particle spark:\n"
      "  appearance sparks! 3\n"
      "  frames 40\n"
      "  fade_frames 10\n"
      "  gravity -2\n"
      "  friction 0x3\n"
      "  bounce 5\n"
      "  z 30\n"
      "particle plain: frames 7\n");
  const particle_type& spark = table.find("spark");
  EXPECT_EQ(spark.name, "spark");
  EXPECT_EQ(spark.appearance.tileset, "sparks");
  EXPECT_EQ(spark.appearance.index, 3);
  EXPECT_EQ(spark.appearance.flags, 0x400);
  EXPECT_EQ(spark.frames, 40);
  EXPECT_EQ(spark.gravity, -2);
  EXPECT_EQ(spark.friction, 3);
  EXPECT_EQ(spark.bounce, 5);
  EXPECT_EQ(spark.z, 30);
  // The 10 fade frames are split into thirds, rounded down and counted back from 40: 40 - 3 = 37,
  // 40 - 6 = 34 and 40 - 10 = 30.
  EXPECT_EQ(spark.quarter_opacity_age, 37);
  EXPECT_EQ(spark.half_opacity_age, 34);
  EXPECT_EQ(spark.three_quarter_opacity_age, 30);
  const particle_type& plain = table.find("plain");
  EXPECT_EQ(plain.frames, 7);
  EXPECT_EQ(plain.z, 20);
  EXPECT_EQ(plain.fade_frames, 0);
  // With no fade the ages fall on the last frame, 7, so the particle dies before it could turn
  // translucent.
  EXPECT_EQ(plain.quarter_opacity_age, 7);
  EXPECT_EQ(plain.three_quarter_opacity_age, 7);
}

// A bad property costs only its own line. A repeated name or a misspelt keyword costs the whole
// block but logs one error, so the first drop keeps frames 5 and the skipped bodies add nothing to
// the six errors.
TEST(ParticleTypes, EachBadStatementIsLoggedAndSkippedAlone) {
  corvane::testing::log_capture logs;
  const particle_types table(
      "particle drop:\n"
      "  frames 5\n"
      "  colour red\n"
      "  frames_ 9\n"
      "  z 4\n"
      "particle drop:\n"
      "  frames 99\n"
      "partikel other:\n"
      "  frames 1\n"
      "particle last:\n"
      "  frames x\n"
      "  gravity 3 4\n"
      "  bounce 2\n");
  EXPECT_EQ(table.types.size(), 2u);
  EXPECT_EQ(table.find("drop").frames, 5);
  EXPECT_EQ(table.find("drop").z, 4);
  EXPECT_EQ(table.find("last").bounce, 2);
  // The 3 is stored before the extra number is met, so the line is logged as an error and its
  // first value still stands.
  EXPECT_EQ(table.find("last").gravity, 3);
  const strings errors = testing::logged_errors(logs);
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0], "Illegal particle_property: 'colour'");
  EXPECT_EQ(errors[1], "Illegal particle_property: 'frames_'");
  EXPECT_EQ(errors[2], "Duplicate particle name");
  EXPECT_EQ(errors[3], "expected keyword 'particle'");
  EXPECT_NE(errors[4].find("numeric"), std::string::npos) << errors[4];
  EXPECT_NE(errors[5].find("newline"), std::string::npos) << errors[5];
  for (const std::string& t : logs.texts(log_error)) EXPECT_EQ(t.find("Parse error on "), 0u) << t;
}

TEST(ParticleTypes, ANameTheTableLacksIsAnError) {
  const particle_types table("particle a: frames 1\n");
  try {
    table.find("b");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal particle type: 'b'");
  }
}

class Particles : public testing::ActorTest {
 protected:
  // Making a particle does not put it in the game, so that is done here. The cast gives null if
  // the services return another class.
  boost::intrusive_ptr<particle> make(const std::string& type, int x, int y, int dx, int dy,
                                      const object_ptr& attached = nullptr) {
    object_ptr p = actors().create_particle(type, x, y, dx, dy, attached);
    game::add_object(p);
    return boost::intrusive_ptr<particle>(dynamic_cast<particle*>(p.get()));
  }
};

TEST_F(Particles, AreMadeThroughTheActorServicesAtTheirType) {
  use_grid();
  const auto p = make("steady", 100, 50, 3, -4);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x(), 800);
  EXPECT_EQ(p->y(), 400);
  EXPECT_EQ(p->flag_id(), -1);
  EXPECT_EQ(p->z_order(), 7);
  // The collision box is 1 wide with its hot spot at 0, while the 16 by 8 sprite is centred by a
  // hot spot of 8, 4. What is drawn therefore reaches beyond what collides.
  EXPECT_EQ(p->width(), 1);
  EXPECT_EQ(p->hot_spot_x(), 0);
  EXPECT_EQ(p->sprite_width(), 16);
  EXPECT_EQ(p->sprite_height(), 8);
  EXPECT_EQ(p->sprite_hot_spot_x(), 8);
  EXPECT_EQ(p->sprite_hot_spot_y(), 4);
  EXPECT_FALSE(p->is_queryable());
  EXPECT_FALSE(p->can_be_damaged(damage_physical));
  try {
    actors().create_particle("smoke", 0, 0, 0, 0, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal particle type: 'smoke'");
  }
}

TEST_F(Particles, FadeInThreeStepsAndDieAtTheirLastFrame) {
  use_grid();
  const auto p = make("fading", 100, 100, 0, 0);
  testing::draw_recorder draws;
  std::vector<int> alphas;
  // Each draw comes before the update, so alphas[n] belongs to age n: opaque up to 29, 192 for 30
  // to 33, 128 for 34 to 36 and 64 for 37 to 39. The update that reaches 40 ends the loop.
  while (p->alive()) {
    draws.lines.clear();
    p->draw_at(game::current_frame_view(0));
    ASSERT_EQ(draws.lines.size(), 1u);
    const std::size_t at = draws.lines[0].find(" alpha ");
    alphas.push_back(at == std::string::npos ? 255 : std::stoi(draws.lines[0].substr(at + 7)));
    p->update();
  }
  std::vector<int> expected(30, 255);
  expected.insert(expected.end(), {192, 192, 192, 192, 128, 128, 128, 64, 64, 64});
  EXPECT_EQ(alphas, expected);
  EXPECT_EQ(p->age(), 40);
}

TEST_F(Particles, WithoutFramesDieOnTheFirstTickAndWithoutFadeStayOpaque) {
  use_grid();
  // The age check comes before the move, so a dx of 8 leaves x unchanged on the tick it dies.
  const auto brief = make("brief", 100, 100, 8, 0);
  brief->update();
  EXPECT_FALSE(brief->alive());
  EXPECT_EQ(brief->x(), 800);  // nothing else happened
  const auto steady = make("steady", 100, 100, 0, 0);
  for (int i = 0; i < 39; ++i) steady->update();
  testing::draw_recorder draws;
  steady->draw_at(game::current_frame_view(0));
  ASSERT_EQ(draws.lines.size(), 1u);
  EXPECT_EQ(draws.lines[0].find(" alpha "), std::string::npos) << draws.lines[0];
  // Centred on the position.
  EXPECT_EQ(draws.lines[0].find("at 92,96 "), 17u) << draws.lines[0];
}

TEST_F(Particles, FrictionActsEveryFourthTickBeforeGravityAndTruncates) {
  use_grid();
  const auto sticky = make("sticky", 100, 100, 40, 0);
  // Gravity is added to dy before the move, so three ticks move it down 1 + 2 + 3 = 6 units. On
  // the fourth, friction clears dy first and gravity then makes it 1.
  for (int i = 0; i < 3; ++i) sticky->update();
  EXPECT_EQ(sticky->dx(), 40);
  EXPECT_EQ(sticky->dy(), 3);
  EXPECT_EQ(sticky->x(), 800 + 120);
  EXPECT_EQ(sticky->y(), 800 + 6);
  sticky->update();  // age 4: both speeds gone, then gravity
  EXPECT_EQ(sticky->dx(), 0);
  EXPECT_EQ(sticky->dy(), 1);
  EXPECT_EQ(sticky->x(), 920);
  EXPECT_EQ(sticky->y(), 807);

  const auto slowing = make("slowing", 100, 100, -5, 17);
  std::vector<std::pair<int, int>> speeds;
  for (int i = 0; i < 12; ++i) {
    slowing->update();
    speeds.push_back({slowing->dx(), slowing->dy()});
  }
  // -5 * 15 / 16 = -4 (towards zero); 17 -> 15 -> 14.
  EXPECT_EQ(speeds[2], std::make_pair(-5, 17));
  EXPECT_EQ(speeds[3], std::make_pair(-4, 15));
  EXPECT_EQ(speeds[6], std::make_pair(-4, 15));
  EXPECT_EQ(speeds[7], std::make_pair(-3, 14));
  // Tick 12, the third loss: -3 * 15 / 16 gives -2 and 14 * 15 / 16 gives 13.
  EXPECT_EQ(speeds[11], std::make_pair(-2, 13));
}

// The sideways move comes first. If it is blocked without covering any ground, dx is reversed,
// both speeds are scaled by the type's bounce and x stays for that tick.
TEST_F(Particles, BounceOffWhatStopsThemAtOnce) {
  use_grid({{5, 3, '#'}, {5, 4, '#'}, {3, 5, '#'}, {4, 5, '#'}});  // a wall from x 160, a floor from y 160
  {
    const auto rubber = make("rubber", 159, 120, 16, 5);
    rubber->update();
    EXPECT_EQ(rubber->dx(), -16);
    EXPECT_EQ(rubber->dy(), 5);
    EXPECT_EQ(rubber->x(), 159 * 8);
    EXPECT_EQ(rubber->y(), 120 * 8 + 5);
  }
  {
    const auto stop = make("dead_stop", 159, 120, 16, 5);
    stop->update();
    EXPECT_EQ(stop->dx(), 0);
    EXPECT_EQ(stop->dy(), 0);
    EXPECT_EQ(stop->y(), 120 * 8);
  }
  {
    // Blocked sideways: the vertical move of the same tick uses the new dy.
    const auto half = make("half_bounce", 159, 120, 16, 16);
    half->update();
    // Half of each speed is kept, and only dx changes sign: 16 becomes -8 and 8.
    EXPECT_EQ(half->dx(), -8);
    EXPECT_EQ(half->dy(), 8);
    EXPECT_EQ(half->y(), 120 * 8 + 8);
    EXPECT_EQ(half->x(), 159 * 8);
  }
  {
    // On the floor: the vertical component turns.
    const auto rubber = make("rubber", 100, 159, 3, 24);
    rubber->update();
    EXPECT_EQ(rubber->dx(), 3);
    EXPECT_EQ(rubber->dy(), -24);
    EXPECT_EQ(rubber->x(), 803);
    EXPECT_EQ(rubber->y(), 159 * 8);
  }
  {
    // A move that covers part of its way does not bounce.
    const auto rubber = make("rubber", 158, 120, 16, 0);
    // From 158 the 16 units aim at 160, inside the wall. It gets as far as 159 and keeps its dx.
    rubber->update();
    EXPECT_EQ(rubber->dx(), 16);
    EXPECT_EQ(rubber->x(), 159 * 8);
  }
}

TEST_F(Particles, KeepTheirAttachedEntityAliveAndRoundTripWithIt) {
  use_grid();
  bool freed = false;
  struct watched : Bubble {
    explicit watched(bool& freed) : Bubble(1, 2), freed(freed) {}
    ~watched() override { freed = true; }
    bool& freed;
  };
  {
    // This particle is not added to the game and holds the only reference to the bubble, so
    // dropping p frees both.
    object_ptr p = actors().create_particle("gib", 10, 20, 1, 2, object_ptr(new watched(freed)));
    EXPECT_FALSE(freed);
    p.reset();
    EXPECT_TRUE(freed);
  }
  for (const object_ptr& attached : {object_ptr(), object_ptr(new Bubble(7, 9))}) {
    const auto p = make("gib", 10, 20, -3, 4, attached);
    // Three ticks stop short of the fourth, when friction acts, so dx is still -3 when it is
    // saved.
    for (int i = 0; i < 3; ++i) p->update();
    const std::string stream = testing::record_of(p);
    const object_ptr back = testing::read_back(stream);
    auto* read = dynamic_cast<particle*>(back.get());
    ASSERT_NE(read, nullptr);
    // The same address, not an equal copy: the record carries the type's name, and reading finds
    // the type in the table again.
    EXPECT_EQ(&read->type(), &p->type());
    EXPECT_EQ(read->age(), 3);
    EXPECT_EQ(read->dx(), -3);
    EXPECT_EQ(read->x(), p->x());
    EXPECT_EQ(!read->attached(), !attached);
    if (attached) {
      EXPECT_EQ(read->attached()->x(), 56);
    }
    EXPECT_EQ(testing::record_of(back), stream);
  }
}

TEST_F(Particles, AStreamNamingAnUnknownTypeFails) {
  const auto p = make("gib", 10, 20, 0, 0);
  std::string stream = testing::record_of(p);
  // The search starts behind the 8 letters of the class name to reach the type's name. The
  // replacement is also three letters long, so the rest of the record keeps its place.
  const std::size_t at = stream.find("gib", stream.find("particle") + 8);
  ASSERT_NE(at, std::string::npos);
  stream.replace(at, 3, "bog");
  try {
    testing::read_back(stream);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal particle type: 'bog'");
  }
}

TEST_F(Particles, CreaturesBleedAndDrownThroughTheActors) {
  use_grid();
  struct plain_creature : creature {
    plain_creature() : creature(100, 100, -1) {}
  };
  boost::intrusive_ptr<plain_creature> c(new plain_creature);
  c->apply_effect(damage_physical, 5);
  // Gathered before the drowning effect, so the count of eight covers the physical damage alone.
  const auto drops = objects_of<particle>();
  ASSERT_EQ(drops.size(), 8u);
  for (const auto& d : drops) EXPECT_EQ(d->type().name, "blood");
  c->apply_effect(damage_drowning, 5);
  EXPECT_EQ(objects_of<Bubble>().size(), 1u);
}

}  // namespace
}  // namespace corvane::vantrel
