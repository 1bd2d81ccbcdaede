/*
 * Drives the overland player tick by tick over small maps and compares position, mode, waiting
 * mounts, script variables and saved records with fixed numbers. Positions count eighths of a
 * pixel and a cell is 32 pixels wide, so a step between two cell middles is 256 units: eight ticks
 * at 32 on foot, four at 64 in the boat or on the dragon. The movement tests make a map first,
 * then place her, hold actions and tick. Objects, the current game and script variables are
 * shared, so the table loops reset what they check before each case.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/actors/overland_exit.hpp"
#include "game/world/direction.hpp"
#include "overland_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;
using testing::OverlandTest;

class OverlandPlayer : public OverlandTest {};

// The constructor takes pixels and a direction, and its last argument picks the dragon or walking
// as the first mode. It also zeroes six power variables, set to 5 beforehand so that a 0 can only
// come from it, and leaves player_light as it was.
TEST_F(OverlandPlayer, IsMadeStandingWithThePowersCleared) {
  for (const char* power : {"player_radiance", "player_resistance", "player_morph", "player_stealth", "player_power",
                            "player_shadow"})
    game::game_variable(power) = 5;
  game::game_variable("player_light") = 5;
  const overland_player walker(48, 80, 6, false);
  EXPECT_EQ(walker.x(), 48 * 8);
  EXPECT_EQ(walker.y(), 80 * 8);
  EXPECT_EQ(walker.flag_id(), -1);
  EXPECT_EQ(walker.dir, 6);
  EXPECT_EQ(walker.mode, overland_mode::on_foot);
  EXPECT_EQ(walker.counter, 0);
  EXPECT_TRUE(walker.always_active());
  for (const char* power : {"player_radiance", "player_resistance", "player_morph", "player_stealth", "player_power",
                            "player_shadow"})
    EXPECT_EQ(game::game_variable(power), 0) << power;
  EXPECT_EQ(game::game_variable("player_light"), 5);
  EXPECT_EQ(overland_player(48, 80, 2, true).mode, overland_mode::on_dragon);

  const boat b(10, 20);
  const dragon d(10, 20);
  EXPECT_EQ(b.z_order(), 0);
  EXPECT_EQ(d.z_order(), 1);
  EXPECT_TRUE(b.always_active());
  EXPECT_TRUE(d.always_active());
  EXPECT_EQ(b.flag_id(), -1);
  EXPECT_EQ(d.pixel_y(), 20);
}

// Keys choose a direction only when she stands in the middle of a cell. With right and down held
// she goes down; with up and left, up. The step then runs to the next middle by itself.
TEST_F(OverlandPlayer, TheVerticalAxisWinsAndTheStepRunsOnToTheNextCell) {
  use_overland();
  overland_player& p = place(5, 5);
  hold({action_right, action_down});
  tick();
  EXPECT_EQ(p.dir, direction::down);
  EXPECT_EQ(p.x(), middle(5));
  EXPECT_EQ(p.y(), middle(5) + 32);
  // Once under way no input is needed, and none turns her.
  hold({action_left});
  // With the tick before, these make seven: 224 of the 256 units. The eighth brings the arrival,
  // and only that counts as a step.
  ticks(6);
  EXPECT_EQ(p.y(), middle(5) + 7 * 32);
  EXPECT_EQ(steps(), 0);
  tick();
  EXPECT_TRUE(p.centred());
  EXPECT_EQ(p.y(), middle(6));
  EXPECT_EQ(p.dir, direction::down);
  EXPECT_EQ(steps(), 1);

  hold({action_up, action_left});
  tick();
  EXPECT_EQ(p.dir, direction::up);
  EXPECT_EQ(p.y(), middle(6) - 32);
}

TEST_F(OverlandPlayer, StepsThatAreBlocked) {
  // One step tried from (cx, cy), decided by the mode and the target cell. Water and mountains
  // stop a walker, mountains also stop the boat, and the dragon crosses both. The dragon is kept
  // out of row 0, which a walker may enter. Wrap flags do not open the edges: a step right from
  // column 19, the last one, stays put.
  struct step_case {
    const char* name;
    std::vector<std::tuple<int, int, char>> cells;
    std::uint8_t flags;
    int mode;
    int cx, cy;
    int action;
    bool moves;
  };
  // These locals hide the classes boat and dragon for the rest of the test, so here the names mean
  // modes.
  const int foot = overland_mode::on_foot, boat = overland_mode::in_boat, dragon = overland_mode::on_dragon;
  const step_case cases[] = {
      {"off the left edge", {}, 0, foot, 0, 5, action_left, false},
      {"off the bottom edge", {}, 0, dragon, 5, 14, action_down, false},
      {"off the right edge of a level that wraps", {}, Level::wraps_horizontally, foot, 19, 5, action_right, false},
      {"off the top edge of a level that wraps", {}, Level::wraps_vertically, foot, 5, 0, action_up, false},
      {"impassable on foot", {{6, 5, 'X'}}, 0, foot, 5, 5, action_right, false},
      {"impassable on the dragon", {{6, 5, 'X'}}, 0, dragon, 5, 5, action_right, false},
      {"mountains on foot", {{6, 5, '^'}}, 0, foot, 5, 5, action_right, false},
      {"mountains in the boat", {{5, 5, '~'}, {6, 5, '^'}}, 0, boat, 5, 5, action_right, false},
      {"mountains on the dragon", {{6, 5, '^'}}, 0, dragon, 5, 5, action_right, true},
      {"water on foot", {{6, 5, '~'}}, 0, foot, 5, 5, action_right, false},
      {"water in the boat", {{5, 5, '~'}, {6, 5, '~'}}, 0, boat, 5, 5, action_right, true},
      {"water on the dragon", {{6, 5, '~'}}, 0, dragon, 5, 5, action_right, true},
      {"high land on foot", {{6, 5, 'h'}}, 0, foot, 5, 5, action_right, true},
      {"the top row on foot", {}, 0, foot, 5, 1, action_up, true},
      {"the top row on the dragon", {}, 0, dragon, 5, 1, action_up, false},
      {"the second row on the dragon", {}, 0, dragon, 5, 2, action_up, true},
  };
  for (const step_case& c : cases) {
    use_overland(c.cells, c.flags);
    game::clear_objects();
    overland_player& p = place(c.cx, c.cy, c.mode);
    hold({c.action});
    tick();
    // A step that is allowed moves her on its first tick, so one tick tells the two outcomes
    // apart.
    EXPECT_EQ(p.x() != middle(c.cx) || p.y() != middle(c.cy), c.moves) << c.name;
    EXPECT_EQ(p.mode, c.mode) << c.name;
  }
}

// Water stops a walker unless a boat waits on the target cell. Boarding happens on arrival, not
// when the step begins: on the eighth tick the boat entity dies, the mode becomes in_boat, life
// and mana are refilled and the step script runs for the water cell.
TEST_F(OverlandPlayer, WaterIsEnteredOntoABoatWhichTheArrivalBoards) {
  use_overland({{6, 5, '~'}, {7, 5, '~'}});
  const auto waiting = put<boat>(6, 5);
  overland_player& p = place(5, 5);
  game::current().life = 3;
  game::current().mana = 1;
  hold({action_right});
  ticks(7);
  EXPECT_EQ(p.mode, overland_mode::on_foot);
  EXPECT_TRUE(waiting->alive());
  tick();
  EXPECT_EQ(p.x(), middle(6));
  EXPECT_EQ(p.mode, overland_mode::in_boat);
  EXPECT_FALSE(waiting->alive());
  EXPECT_TRUE(objects_of<boat>().empty());
  EXPECT_EQ(game::current().life, 20);
  EXPECT_EQ(game::current().mana, 10);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(game::game_variable("step_code"), overland_cell::water);
  // The boat is twice as fast.
  tick();
  EXPECT_EQ(p.x(), middle(6) + 64);
  ticks(3);
  EXPECT_EQ(p.x(), middle(7));
  EXPECT_EQ(steps(), 2);
}

// The boat is put down as the step onto land begins, on the water cell she is leaving. That one
// tick changes the mode, makes the boat entity, stores its pixel position in boat_x and boat_y and
// requests a snapshot.
TEST_F(OverlandPlayer, SteppingAshoreLeavesTheBoatBehind) {
  use_overland({{5, 5, '~'}, {6, 5, '~'}});
  overland_player& p = place(5, 5, overland_mode::in_boat);
  // Cleared so that a later true can only come from going ashore.
  game::current().snapshot_requested = false;
  hold({action_right});
  ticks(4);  // water to water keeps the boat
  EXPECT_EQ(p.x(), middle(6));
  EXPECT_EQ(p.mode, overland_mode::in_boat);
  EXPECT_TRUE(objects_of<boat>().empty());
  EXPECT_FALSE(game::current().snapshot_requested);

  tick();
  EXPECT_EQ(p.mode, overland_mode::on_foot);
  const auto left = objects_of<boat>();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->pixel_x(), middle_pixel(6));
  EXPECT_EQ(left[0]->pixel_y(), middle_pixel(5));
  EXPECT_EQ(game::game_variable("boat_x"), middle_pixel(6));
  EXPECT_EQ(game::game_variable("boat_y"), middle_pixel(5));
  EXPECT_TRUE(game::current().snapshot_requested);
  // The step off goes at the boat's speed, the rest of it on foot.
  EXPECT_EQ(p.x(), middle(6) + 64);
  // After the first 64 units 192 are left, which take six ticks at 32. Five bring her to 224,
  // still between two middles.
  ticks(5);
  EXPECT_FALSE(p.centred());
  tick();
  EXPECT_EQ(p.x(), middle(7));
  EXPECT_EQ(objects_of<boat>().size(), 1u);
}

// Fire on a cell where a dragon waits ends that entity and refills life at once. Then counter goes
// from 0 to 31 while she stays put, and the next tick sets on_dragon and puts counter back to 0,
// so it keeps within the range that a saved record may hold.
TEST_F(OverlandPlayer, MountingTheDragonTakesThirtyTwoTicksWithoutInput) {
  use_overland();
  const auto waiting = put<dragon>(5, 5);
  overland_player& p = place(5, 5);
  game::current().life = 3;
  hold({action_fire});
  tick();
  EXPECT_EQ(p.mode, overland_mode::mounting);
  EXPECT_FALSE(waiting->alive());
  EXPECT_EQ(game::current().life, 20);
  hold({action_right, action_fire});
  ticks(31);
  EXPECT_EQ(p.mode, overland_mode::mounting);
  EXPECT_EQ(p.counter, 31);
  EXPECT_EQ(p.x(), middle(5));
  tick();
  EXPECT_EQ(p.mode, overland_mode::on_dragon);
  EXPECT_EQ(p.counter, 0);
  EXPECT_EQ(p.x(), middle(5));
  // Right has been held since the mounting began and takes effect only now, at the dragon's 64
  // units a tick.
  tick();
  EXPECT_EQ(p.x(), middle(5) + 64);

  // Fire where no dragon waits does nothing on foot.
  use_overland();
  game::clear_objects();
  overland_player& q = place(5, 5);
  hold({action_fire});
  tick();
  EXPECT_EQ(q.mode, overland_mode::on_foot);
}

// Landing depends on the cell beneath her. High land refuses it like water and mountains do,
// although a walker can step onto high land. A refused landing leaves the mode at on_dragon.
TEST_F(OverlandPlayer, TheDragonComesDownOnlyOnLand) {
  struct landing_case {
    char cell;
    bool lands;
  };
  for (const landing_case& c : {landing_case{'.', true}, {'L', true}, {'h', false}, {'~', false}, {'^', false}}) {
    use_overland({{5, 5, c.cell}});
    game::clear_objects();
    game::current().snapshot_requested = false;
    overland_player& p = place(5, 5, overland_mode::on_dragon);
    hold({action_fire});
    tick();
    EXPECT_EQ(p.mode, c.lands ? overland_mode::dismounting : overland_mode::on_dragon) << c.cell;
  }

  use_overland({{5, 5, 'L'}});
  game::clear_objects();
  game::current().snapshot_requested = false;
  overland_player& p = place(5, 5, overland_mode::on_dragon);
  hold({action_fire});
  tick();
  hold({action_left});
  ticks(31);
  EXPECT_EQ(p.mode, overland_mode::dismounting);
  // The waiting dragon appears only when the 32 ticks of landing are over, unlike the boat, which
  // is put down at the start of the step ashore.
  EXPECT_TRUE(objects_of<dragon>().empty());
  tick();
  EXPECT_EQ(p.mode, overland_mode::on_foot);
  EXPECT_EQ(p.x(), middle(5));
  const auto left = objects_of<dragon>();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->pixel_x(), middle_pixel(5));
  EXPECT_EQ(game::game_variable("dragon_x"), middle_pixel(5));
  EXPECT_EQ(game::game_variable("dragon_y"), middle_pixel(5));
  EXPECT_TRUE(game::current().snapshot_requested);
}

// Arrival stores the cell and the direction in the overland_player variables in all three modes
// tried here. The step script runs on foot and in the boat but not on the dragon, where steps
// stays 0 and step_code keeps the -1 set before the step.
TEST_F(OverlandPlayer, ArrivingRunsTheStepScriptExceptOnTheDragon) {
  struct arrival_case {
    int mode;
    char cell;  // the target cell
    int ticks;
    int steps;
  };
  for (const arrival_case& c : {arrival_case{overland_mode::on_foot, 'h', 8, 1},
                                {overland_mode::in_boat, '~', 4, 1},
                                {overland_mode::on_dragon, 'h', 4, 0}}) {
    // The start cell is water even for the walker, who can still leave it: what counts is the cell
    // being entered.
    use_overland({{5, 5, '~'}, {5, 6, c.cell}});
    game::clear_objects();
    game::game_variable("steps") = 0;
    game::game_variable("step_code") = -1;
    overland_player& p = place(5, 5, c.mode);
    hold({action_down});
    ticks(c.ticks - 1);
    // One tick before arrival the variable still has its reset value, so the new cell is stored on
    // reaching it and not on setting out.
    EXPECT_EQ(game::game_variable("overland_player_y"), 0) << c.mode;
    hold({});
    tick();
    EXPECT_EQ(p.y(), middle(6)) << c.mode;
    EXPECT_EQ(steps(), c.steps) << c.mode;
    EXPECT_EQ(game::game_variable("step_code"), c.steps ? overland_codes().at(c.cell) : -1);
    EXPECT_EQ(game::game_variable("overland_player_x"), 5);
    EXPECT_EQ(game::game_variable("overland_player_y"), 6);
    EXPECT_EQ(game::game_variable("overland_player_dir"), direction::down);
    // The next case expects 0 here until its own arrival.
    game::game_variable("overland_player_y") = 0;
  }
}

// An exit on one cell, with a level per side.
class exit_double : public testing::box_entity, public overland_exit {
 public:
  // Sides count clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. Side 3 leads to "side/3"
  // with entry 13, so name and entry both show which side was asked for.
  exit_double(int x, int y, bool flying) : box_entity(x, y), flying(flying) {
    for (int side = 0; side < 4; ++side) sides[static_cast<std::size_t>(side)] = {"side/" + std::to_string(side), side + 10};
  }
  bool flying_exit() const override { return flying; }
  // A side outside 0 to 3 throws from at(). The reference points into this exit, so it lasts only
  // as long as the exit does.
  const Level::level_exit& exit_for_side(int side) const override { return sides.at(static_cast<std::size_t>(side)); }

  bool flying;
  std::array<Level::level_exit, 4> sides;
};

// The exit is looked up as the step begins, and the side she comes in by picks the level: moving
// right she enters from the left, side 3. Ground exits work on foot and flying ones on the dragon.
// Neither works in the boat, and a ground exit also stops it.
TEST_F(OverlandPlayer, ExitsOnTheTargetCell) {
  struct exit_case {
    const char* name;
    std::vector<std::tuple<int, int, char>> cells;
    int mode;
    int cx, cy;  // the player's cell; the exit lies on the next cell in the held direction
    int action;
    bool flying_exit;
    std::string pending;  // empty: none
    bool moves;
  };
  const int foot = overland_mode::on_foot, boat = overland_mode::in_boat, dragon = overland_mode::on_dragon;
  // A fitting exit is taken even when the cell itself refuses her: an impassable cell on foot and
  // row 0 on the dragon both set the pending level without a move.
  const exit_case cases[] = {
      {"walking in from the left", {}, foot, 5, 5, action_right, false, "side/3", true},
      {"walking in from the right", {}, foot, 5, 5, action_left, false, "side/1", true},
      {"walking in from above", {}, foot, 5, 5, action_down, false, "side/0", true},
      {"walking in from below", {}, foot, 5, 5, action_up, false, "side/2", true},
      {"walking onto an impassable cell", {{6, 5, 'X'}}, foot, 5, 5, action_right, false, "side/3", false},
      {"flying into the top row", {}, dragon, 5, 1, action_up, true, "side/2", false},
      {"flying in from the left", {}, dragon, 5, 5, action_right, true, "side/3", true},
      {"a flying exit on foot", {}, foot, 5, 5, action_right, true, "", true},
      {"a flying exit by boat", {{5, 5, '~'}, {6, 5, '~'}}, boat, 5, 5, action_right, true, "", true},
      {"a ground exit by boat", {{5, 5, '~'}, {6, 5, '~'}}, boat, 5, 5, action_right, false, "", false},
      {"a ground exit on the dragon", {}, dragon, 5, 5, action_right, false, "", true},
  };
  for (const exit_case& c : cases) {
    use_overland(c.cells);
    game::clear_objects();
    game::current().pending_level_name.clear();
    game::current().pending_level_entry = 0;
    hold({c.action});
    // Directions are even numbers clockwise from up: 0 up, 2 right, 4 down, 6 left. The deltas put
    // the exit one cell ahead, so right from (5, 5) gives (6, 5).
    const int d = c.action == action_right ? 2 : c.action == action_down ? 4 : c.action == action_left ? 6 : 0;
    const int ex = c.cx + direction::dx[d], ey = c.cy + direction::dy[d];
    game::add_object(object_ptr(new exit_double(middle_pixel(ex), middle_pixel(ey), c.flying_exit)));
    overland_player& p = place(c.cx, c.cy, c.mode);
    tick();
    EXPECT_EQ(game::current().pending_level_name, c.pending) << c.name;
    EXPECT_EQ(game::current().pending_level_entry, c.pending.empty() ? 0 : c.pending.back() - '0' + 10) << c.name;
    EXPECT_EQ(p.x() != middle(c.cx) || p.y() != middle(c.cy), c.moves) << c.name;
  }
}

// Both numbers live in the current game and not in the player, so reads and writes through her
// reach the game's own fields.
TEST_F(OverlandPlayer, HpAndMpAreTheGamesLifeAndMana) {
  overland_player p(16, 16, 2, false);
  game::current().life = 7;
  game::current().mana = 4;
  EXPECT_EQ(p.call_method(qstring("hp"), {}).to_int(), 7);
  EXPECT_EQ(p.call_method(qstring("mp"), {}).to_int(), 4);
  p.set_attribute(qstring("hp"), value(12));
  p.set_attribute(qstring("mp"), value(3));
  EXPECT_EQ(game::current().life, 12);
  EXPECT_EQ(game::current().mana, 3);
  // Other names are the entity's.
  EXPECT_EQ(p.call_method(qstring("flag_id"), {}).to_int(), -1);
  // This attribute is set in pixels, while x() counts eighths.
  p.set_attribute(qstring("x"), value(40));
  EXPECT_EQ(p.pixel_x(), 40);
}

// The tile-frame colour and the flags of every picture drawn.
strings drawn(entity& e) {
  testing::draw_recorder draws;
  e.draw_at(game::current_frame_view(0));
  return draws.lines;
}

std::string hex(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", c);
  return text;
}

// Left uses the right-facing frames, drawn with flags 1. On foot, being between cells picks
// another frame: facing right, 0 standing and 1 travelling. Mounting still shows the picture of
// her on foot.
TEST_F(OverlandPlayer, PicturesByModeAndDirection) {
  use_overland();
  game::set_view(0, 0);
  struct picture_case {
    int mode;
    int dir;
    bool travelling;
    std::uint32_t frame;
    bool mirrored;
  };
  const int foot = overland_mode::on_foot;
  for (const picture_case& c : {
           picture_case{foot, 2, false, testing::ilvar_frames[0], false},
           {foot, 2, true, testing::ilvar_frames[1], false},
           {foot, 0, false, testing::ilvar_frames[4], false},
           {foot, 0, true, testing::ilvar_frames[5], false},
           {foot, 4, false, testing::ilvar_frames[2], false},
           {foot, 6, false, testing::ilvar_frames[0], true},
           {foot, 6, true, testing::ilvar_frames[1], true},
           {overland_mode::mounting, 4, false, testing::ilvar_frames[2], false},
           {overland_mode::in_boat, 2, false, testing::boat_frames[1], false},
           {overland_mode::in_boat, 0, true, testing::boat_frames[5], false},
           {overland_mode::in_boat, 6, false, testing::boat_frames[1], true},
           {overland_mode::on_dragon, 4, false, testing::dragon_frame, false},
           {overland_mode::on_dragon, 6, true, testing::dragon_frame, true},
       }) {
    overland_player p(176, 176, c.dir, false);
    p.mode = c.mode;
    const int shift = c.travelling ? 4 : 0;
    // She has no field for travelling here; being 32 units, or 4 pixels, off the middle is what
    // selects the other frame.
    if (c.travelling) p.set_position(p.x() + 32 * direction::dx[c.dir], p.y() + 32 * direction::dy[c.dir]);
    p.save_previous_position();
    // The 32 by 32 picture is centred, so 176 gives 160. Travelling up shifts that to 160,156.
    const std::string at = " at " + std::to_string(160 + shift * direction::dx[c.dir]) + "," +
                           std::to_string(160 + shift * direction::dy[c.dir]) + " src 0,0 size 32x32";
    EXPECT_EQ(drawn(p), strings{"bitmap #" + hex(c.frame) + at + (c.mirrored ? " flags 1" : "")})
        << c.mode << " " << c.dir << " " << c.travelling;
  }

  boat b(176, 176);
  EXPECT_EQ(drawn(b), strings{"bitmap #" + hex(testing::boat_frames[4]) + " at 160,160 src 0,0 size 32x32"});
  dragon d(176, 176);
  EXPECT_EQ(drawn(d), strings{"fill #0000ff00 at 160,160 size 32x32"});
}

// A hand-written overland player record of that version: the entity part,
// then the fields given.
std::string overland_stream(std::uint8_t version, const std::vector<int>& fields) {
  std::vector<int> ints{1408, 640, -1};  // x, y, flag_id
  ints.insert(ints.end(), fields.begin(), fields.end());
  return testing::hand_written_record(version, "overland_player", ints);
}

// The order is that of the version table's read column. The reference cast throws if the object
// read is of another class.
std::vector<int> fields_of(const object_ptr& obj) {
  const auto& p = dynamic_cast<const overland_player&>(*obj);
  return {p.x(), p.y(), p.flag_id(), p.dir, p.mode, p.counter};
}

// Saved in the middle of a landing, so that mode and counter both have to survive. Writing the
// object that was read must also give the same stream again.
TEST_F(OverlandPlayer, SavedAndReadBack) {
  const boost::intrusive_ptr<overland_player> p(new overland_player(100, 60, 4, false));
  p->mode = overland_mode::dismounting;
  p->counter = 17;
  const std::string stream = testing::record_of(p);
  EXPECT_EQ(fields_of(testing::read_back(stream)), fields_of(p));
  EXPECT_EQ(testing::record_of(testing::read_back(stream)), stream);

  for (const object_ptr& mount : {object_ptr(new boat(40, 72)), object_ptr(new dragon(88, 24))}) {
    const object_ptr back = testing::read_back(testing::record_of(mount));
    ASSERT_EQ(typeid(*back), typeid(*mount));
    EXPECT_EQ(static_cast<const entity&>(*back).pixel_x(), static_cast<const entity&>(*mount).pixel_x());
    EXPECT_EQ(static_cast<const entity&>(*back).pixel_y(), static_cast<const entity&>(*mount).pixel_y());
  }
}

// Version 8 records hold only dir, version 9 has mode as well and version 15 counter. A field the
// version lacks reads as 0: version 14 with mode 4 gives counter 0.
TEST_F(OverlandPlayer, OlderStreamsReadNoModeBeforeNineAndNoCounterBeforeFifteen) {
  struct version_case {
    std::uint8_t version;
    std::vector<int> fields;  // as written
    std::vector<int> read;    // x y flag_id dir mode counter
  };
  for (const version_case& c : {version_case{8, {6}, {1408, 640, -1, 6, 0, 0}},
                                {9, {6, 3}, {1408, 640, -1, 6, 3, 0}},
                                {14, {4, 4}, {1408, 640, -1, 4, 4, 0}},
                                {15, {4, 4, 9}, {1408, 640, -1, 4, 4, 9}}})
    EXPECT_EQ(fields_of(testing::read_back(overland_stream(c.version, c.fields))), c.read) << int(c.version);
}

// Accepted are even dir values from 0 to 6, mode 0 to 4 and counter 0 to 31. Each row breaks one
// field: dir 1 lies in the span but is odd, and counter 32 is one past the end.
TEST_F(OverlandPlayer, FieldsOutOfRangeFailTheRead) {
  // dir, mode, counter
  for (const std::vector<int>& fields : {std::vector<int>{-2, 0, 0}, {1, 0, 0}, {8, 0, 0}, {0, 5, 0}, {0, -1, 0},
                                         {0, 3, 32}, {0, 3, -1}}) {
    try {
      testing::read_back(overland_stream(20, fields));
      ADD_FAILURE() << fields[0] << " " << fields[1] << " " << fields[2] << " was read";
    } catch (const deserializer::error& e) {
      EXPECT_STREQ(e.what(), "deserialized value out of range") << fields[0] << " " << fields[1];
    }
  }
  // The highest value of each field is still accepted.
  EXPECT_NO_THROW(testing::read_back(overland_stream(20, {6, 4, 31})));
  // Before version 9 only dir is read, and it is checked too.
  EXPECT_THROW(testing::read_back(overland_stream(8, {-2})), deserializer::error);
}

}  // namespace
}  // namespace corvane::vantrel
