// The tick's world steps, called directly: doors, updates around the
// active area, level changes, music, the result of game::update, and the
// camera with the map codes streaming around the view.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/type_name.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/object_music.hpp"
#include "game/world/speech_bubble.hpp"
#include "tick_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// 60 x 40 tiles (1920 x 1280 pixels); the active area around the view at 0
// reaches 1280 pixels right and 960 down.
std::vector<std::string> big_rows() { return std::vector<std::string>(40, std::string(60, '.')); }

class Tick : public testing::GameTest {
 protected:
  // The level at view 0 with the heroine inside it and the active area set.
  void start(const std::string& area) {
    use_level(area, big_rows());
    add_player(320, 240);
    game::fix_view();
  }
};

TEST_F(Tick, AnOpenedDoorClosesOnItsThirtySecondTickWithOneEvent) {
  testing::world_config config;
  testing::sound_recorder sounds;
  use_level("tick_door", {"...d", "...."}, "    door 3 tick_door/r 0 pic 0\n");
  game::open_door(3);
  for (int t = 1; t <= 31; ++t) game::tick();
  EXPECT_EQ(game::current().door_timers[3], 1);
  EXPECT_EQ(sounds.lines, strings{});
  game::tick();
  EXPECT_EQ(game::current().door_timers[3], 0);
  ASSERT_EQ(sounds.lines.size(), 1u);
  EXPECT_EQ(sounds.lines[0].rfind("close ", 0), 0u) << sounds.lines[0];
  game::tick();
  EXPECT_EQ(sounds.lines.size(), 1u);
}

TEST_F(Tick, AFailingDoorEventEndsTheCountdownOfThisTickButNotTheTick) {
  testing::world_config config;
  testing::sound_recorder sounds;  // its end takes the hook back
  seams::sound_play_hook = [](const Sound&, int, int) { throw std::runtime_error("no sound"); };
  use_level("tick_door_fail", {".b.d", "...."},
            "    door 1 tick_door_fail/r 0 pic 0\n    door 3 tick_door_fail/r 0 pic 0\n");
  add_player(20, 20);
  game::fix_view();
  auto& timers = game::current().door_timers;
  timers[1] = 1;
  timers[3] = 5;
  game::tick();
  EXPECT_EQ(errors(), strings{"Exception while updating door states..."});
  EXPECT_EQ(timers[1], 0);
  EXPECT_EQ(timers[3], 5);  // after the failing door: not counted down
  EXPECT_EQ(log, strings{"update player"});
  game::tick();
  EXPECT_EQ(timers[3], 4);
  EXPECT_EQ(errors().size(), 1u);
}

// An object whose song cannot be chosen; it holds one, so the tick asks.
struct tuneless : testing::recording_entity {
  tuneless(std::string name, std::vector<std::string>& log, int x, int y)
      : recording_entity(std::move(name), log, x, y) {
    song = get_music("tuneless");
  }
  const object_music& music() const override { throw std::runtime_error("tuneless"); }
};

TEST_F(Tick, AFailingStepLogsItsOwnLineAndTheUpdatesAndPassesOn) {
  struct failure_case {
    const char* step;
    std::function<void()> arrange;
    strings lines;
  };
  const std::vector<failure_case> cases{
      // The recording entities' class is not registered for saving.
      {"auto-save before a level change",
       [] {
         game::current().auto_save_allowed = true;
         game::set_pending_level("tick_fail_0/r", 0);
       },
       {"Exception while auto-saving...", "Exception in game::update..."}},
      // The room is there (on this case's map); its entry script meets a
      // missing file, which passes the script's host.
      {"level change",
       [&] {
         content.put_area("tick_fail_entry",
                          "room r:\n    layer tick_fail_1_map primary\n    on entry:\n        end_game()\n");
         game::set_pending_level("tick_fail_entry/r", 0);
       },
       {"Exception while entering level...", "Exception in game::update..."}},
      {"camera",
       [&] {
         std::string row(20, '.');
         row[2] = 'X';
         // A script error would end only the handler: a missing file passes on.
         use_level("tick_fail_view", {row}, "", "on map_code 40:\n    end_game()\n", {{'X', 40}});
         game::current().spawn_rect = {};  // the codes of this level not yet applied
         add_player(100, 16);
       },
       {"Exception in fix_view...", "Exception in game::update..."}},
      {"music", [&] { game::add_object(object_ptr(new tuneless("t", log, 100, 100))); },
       {"Exception in fix_music...", "Exception in game::update..."}},
      {"snapshot", [] { game::request_snapshot(); },
       {"Exception saving game snapshot...", "Exception in game::update..."}},
  };
  for (const failure_case& c : cases) {
    reset();
    game::current().auto_save_allowed = false;
    game::current().snapshot_requested = false;  // asked for by the last case
    start(std::string("tick_fail_") + std::to_string(&c - cases.data()));
    logs.clear();
    log.clear();
    c.arrange();
    EXPECT_THROW(game::update(), std::exception) << c.step;
    // Lines logged by the failing code itself come first.
    const strings e = errors();
    EXPECT_EQ(strings(e.end() - static_cast<std::ptrdiff_t>(std::min(e.size(), c.lines.size())), e.end()), c.lines)
        << c.step;
  }
}

// A change to a level that is not there (no "/", no area file, no such
// room, an area name that could leave its folder) is logged once, without
// an auto-save, and the game stays where it is.
TEST_F(Tick, AChangeToALevelThatIsNotThereLeavesTheGameInTheRoom) {
  start("tick_stay");
  game::current().auto_save_allowed = true;
  for (const std::string name : {"nowhere", "tick_no_area/r", "tick_stay/zz", "../tick_stay/r"}) {
    SCOPED_TRACE(name);
    logs.clear();
    game::set_pending_level(name, 0);
    EXPECT_EQ(game::update(), 0);
    EXPECT_EQ(errors(), strings{"Level does not exist: '" + name + "'"});
    EXPECT_EQ(game::current().level_name, "tick_stay/r");
    EXPECT_EQ(game::current().pending_level_name, "");
    EXPECT_TRUE(game::session_running());
  }
}

TEST_F(Tick, ObjectsOutsideTheActiveAreaAreDeactivatedInsteadOfUpdated) {
  start("tick_area");
  add("inside", 100, 100);
  add("outside", 1400, 100);
  add("leaving", 200, 100).on_update = [](testing::recording_entity& e) { e.set_x(1500); };
  add("always", 1400, 100).always = true;
  game::tick();
  EXPECT_EQ(log, (strings{"update player", "update inside", "deactivate outside", "update leaving",
                          "deactivate leaving", "update always"}));
  // The deactivated are erased in the same tick.
  EXPECT_EQ(game::object_list().size(), 3u);
}

TEST_F(Tick, AnUpdateThatMovesTheActiveAreaChangesItForTheObjectsAfterIt) {
  start("tick_area_move");
  // Tiles 40 to 60 across: pixels 1280 to 1920.
  add("mover", 100, 100).on_update = [](testing::recording_entity&) {
    game::tile_rect& a = game::current().active_area;
    a.x0 = 40;
    a.x1 = 60;
  };
  add("left behind", 200, 100);
  add("now inside", 1400, 100);
  game::tick();
  EXPECT_EQ(log, (strings{"update player", "update mover", "deactivate mover", "deactivate left behind",
                          "update now inside"}));
}

// A class whose box changes in place is tested by its box as it is now,
// not as it was last filed.
TEST_F(Tick, ABoxThatChangesInPlaceIsTestedAsItIsNow) {
  start("tick_area_changing");
  const boost::intrusive_ptr<testing::recording_entity> beam(new testing::recording_entity("beam", log, 1400, 100));
  beam->changing = true;
  beam->w = 400;  // reaching back into the area, which ends at pixel 1280
  beam->on_update = [](testing::recording_entity& e) { e.w = 32; };
  game::add_object(beam);
  game::tick();
  EXPECT_EQ(log, (strings{"update player", "update beam", "deactivate beam"}));
}

TEST_F(Tick, OnlyThePlayerUpdatesInHerPhase) {
  start("tick_phase");
  add("inside", 100, 100);
  add("outside", 1400, 100);
  game::game_variable("player_phase") = 1;
  game::tick();
  EXPECT_EQ(log, strings{"update player"});
  EXPECT_EQ(game::object_list().size(), 3u);
}

TEST_F(Tick, TheDeadUpdateUntilTheyAreErasedAndKeepTheirPreviousPosition) {
  start("tick_dead");
  auto& dead = add("dead", 100, 100);
  const object_ptr held(&dead);  // outlives its erasing
  auto& moved = add("moved", 100, 100);
  dead.mark_dead();
  dead.set_x(110);
  moved.set_x(110);
  game::tick();
  EXPECT_EQ(log, (strings{"update player", "update dead", "update moved"}));
  EXPECT_EQ(dead.previous_x(), 100 * 8);
  EXPECT_EQ(moved.previous_x(), 110 * 8);
  EXPECT_EQ(game::object_list().size(), 2u);
}

// What a frame draws from: where each object stood when the last tick
// began, whether it moved once, twice or not at all in that tick, and
// whether it moved between ticks.
TEST_F(Tick, PreviousPositionsAreWhereTheObjectsStoodWhenTheTickBegan) {
  start("tick_previous");
  auto& still = add("still", 100, 100);
  auto& runner = add("runner", 100, 100);
  runner.on_update = [](testing::recording_entity& e) {
    e.set_x(e.pixel_x() + 4);
    e.set_x(e.pixel_x() + 4);
  };
  runner.set_x(120);  // between ticks: the tick starts from here
  game::tick();
  EXPECT_EQ(runner.previous_x(), 120 * 8);
  EXPECT_EQ(runner.x(), 128 * 8);
  EXPECT_EQ(still.previous_x(), 100 * 8);

  still.set_x(150);  // after the tick: drawn as a glide from where it stood
  EXPECT_EQ(still.previous_x(), 100 * 8);
  game::tick();
  EXPECT_EQ(still.previous_x(), 150 * 8);
  EXPECT_EQ(runner.previous_x(), 128 * 8);
  EXPECT_EQ(runner.x(), 136 * 8);

  runner.save_previous_position();  // an explicit save holds until the next tick
  runner.set_x(140);
  EXPECT_EQ(runner.previous_x(), 136 * 8);
  game::tick();
  EXPECT_EQ(runner.previous_x(), 140 * 8);
}

TEST_F(Tick, ObjectsAddedBehindTheVisitedOneUpdateThisTickTheOthersNext) {
  start("tick_insert");
  bool added = false;
  add("maker", 100, 100).on_update = [&](testing::recording_entity&) {
    if (added) return;
    added = true;
    add("behind", 120, 100);
    add("ahead", 140, 100, 0);  // before everything of z 16
  };
  game::tick();
  EXPECT_EQ(log, (strings{"update player", "update maker", "update behind"}));
  log.clear();
  game::tick();
  EXPECT_EQ(log, (strings{"update ahead", "update player", "update maker", "update behind"}));
}

TEST_F(Tick, EndingTheSessionInsideAnUpdateStopsTheWalk) {
  start("tick_end");
  add("ender", 100, 100).on_update = [](testing::recording_entity&) { game::end_session(); };
  add("later", 120, 100);
  EXPECT_EQ(game::update(), 1);
  EXPECT_EQ(log, (strings{"update player", "update ender"}));
  EXPECT_TRUE(game::object_list().empty());
}

TEST_F(Tick, TheResultSaysWhetherTheGameGoesOn) {
  use_level("tick_result", big_rows());
  EXPECT_EQ(game::update(), 1);  // no player
  add_player(100, 100);
  EXPECT_EQ(game::update(), 0);
  game::current().game_ended = true;
  EXPECT_EQ(game::update(), 1);
}

TEST_F(Tick, AFailingUpdateIsLoggedAtEachLevel) {
  start("tick_fail");
  auto& bad = add("bad", 100, 100);
  bad.on_update = [](testing::recording_entity&) { throw std::runtime_error("broken"); };
  EXPECT_THROW(game::update(), std::runtime_error);
  const strings e = errors();
  ASSERT_EQ(e.size(), 3u);
  std::ostringstream where;
  where << static_cast<const void*>(&bad);
  EXPECT_EQ(e[0], "Exception while updating entity " + where.str() + " of type " +
                      raw_type_name(typeid(testing::recording_entity)) + "...");
  EXPECT_EQ(e[1], "Exception while updating entities...");
  EXPECT_EQ(e[2], "Exception in game::update...");
}

TEST_F(Tick, ALevelChangeAskedForByTheEnteredLevelFollowsInTheSameTick) {
  use_level("tick_second", {"a..."});
  use_level("tick_first", {"a..."});
  add_player(20, 20);
  int arrivals = 0;
  testing::actors_double().on_make_player = [&] {
    if (++arrivals == 1) game::set_pending_level("tick_second/r", 0);
  };
  game::set_pending_level("tick_first/r", 0);
  game::tick();
  EXPECT_EQ(arrivals, 2);
  EXPECT_EQ(game::current().level_name, "tick_second/r");
  EXPECT_TRUE(game::current().pending_level_name.empty());
  // Each change auto-saves first (here refused, so only logged).
  EXPECT_EQ(errors(), (strings{"Attempt to auto-save game in illegal game state",
                               "Attempt to auto-save game in illegal game state"}));
}

TEST_F(Tick, TheMusicIsTheFirstAliveSongElseTheLevelsElseNone) {
  testing::world_config config;
  use_level("tick_tune", big_rows(), "    music level_song\n");
  add_player(100, 100);
  auto& dead = add("dead", 100, 100);
  dead.song = get_music("dead_song");
  dead.mark_dead();
  auto& singer = add("singer", 100, 100);
  singer.song = get_music("boss_song");
  game::fix_music();
  EXPECT_EQ(current_music(), get_music("boss_song"));
  singer.song.reset();
  game::fix_music();
  EXPECT_EQ(current_music(), get_music("level_song"));
  use_level("tick_quiet", big_rows());
  game::fix_music();
  EXPECT_EQ(current_music(), nullptr);
  game::set_current_level(nullptr);
  play_music(get_music("boss_song"));
  game::fix_music();
  EXPECT_EQ(current_music(), nullptr);
}

// The tick looks among the objects only while a song is held: a song
// counted twice would only cost a look, but one not counted would never be
// found.
TEST(ObjectMusic, HeldSongsAreCountedThroughCopiesMovesAndResets) {
  const long before = object_music::held();
  const boost::shared_ptr<Sound> song = get_music("counted_song");
  {
    object_music first = song;
    object_music copy = first;
    object_music moved = std::move(first);
    EXPECT_EQ(object_music::held(), before + 2);
    EXPECT_EQ(first.song(), nullptr);
    copy = moved;
    moved = std::move(copy);
    EXPECT_EQ(object_music::held(), before + 1);
    std::vector<object_music> many(3, moved);
    many.emplace_back();
    many.reserve(64);  // moves them all
    EXPECT_EQ(object_music::held(), before + 4);
    moved.reset();
    many[0] = object_music();
    EXPECT_EQ(object_music::held(), before + 2);
  }
  EXPECT_EQ(object_music::held(), before);
}

TEST_F(Tick, BubblesAreSteppedOverACopyOfTheirList) {
  start("tick_bubbles");
  auto& speaker = add("speaker", 100, 100);
  speaker.mark_dead();
  // A bubble whose speaker died leaves the list on its step: walked by
  // index, the second would be skipped.
  auto& bubbles = game::current().speech_bubbles;
  for (int i = 0; i < 2; ++i)
    bubbles.push_back(boost::make_shared<speech_bubble>(entity_ptr(&speaker), 0, 0, "Bye", 0xffffff, false,
                                                        entity_ptr(), 7, std::vector<std::string>{}));
  game::tick();
  EXPECT_TRUE(bubbles.empty());
}

class Camera : public testing::GameTest {};

TEST_F(Camera, TheViewKeepsThePlayerInsideItsBand) {
  use_level("cam_band", big_rows());
  auto& p = add_player(0, 0);
  struct band_case {
    int dx, dy;  // the player from the view at (500, 500)
    int view_x, view_y;
  };
  for (const band_case& c : std::vector<band_case>{{401, 361, 501, 501},
                                                   {400, 360, 500, 500},
                                                   {240, 120, 500, 500},
                                                   {239, 119, 499, 499},
                                                   {300, 200, 500, 500}}) {
    game::set_view(500, 500);
    p.set_position((500 + c.dx) * 8, (500 + c.dy) * 8);
    game::fix_view();
    EXPECT_EQ(game::current().view_x, c.view_x) << c.dx;
    EXPECT_EQ(game::current().view_y, c.view_y) << c.dy;
  }
  // The level's edges hold the view in.
  p.set_position(1900 * 8, 1270 * 8);
  game::fix_view();
  EXPECT_EQ(game::current().view_x, 1920 - 640);
  EXPECT_EQ(game::current().view_y, 1280 - 480);
}

TEST_F(Camera, ALevelNarrowerThanTheScreenKeepsTheViewAtZero) {
  use_level("cam_narrow", {"..........", ".........."});
  add_player(300, 40);
  game::set_view(0, 0);
  game::fix_view();
  EXPECT_EQ(game::current().view_x, 0);
  EXPECT_EQ(game::current().view_y, 0);
}

TEST_F(Camera, AMapCodeIsAppliedAsItComesNearAndAgainAfterItLeftTheActiveArea) {
  std::string row(90, '.');
  row[40] = 'X';
  use_level("cam_codes", {row}, "", "on map_code 40:\n    $runs = $runs + 1\n", {{'X', 40}});
  // Without a player only the map codes move with the view.
  const auto view_at = [](int x) {
    game::current().view_x = x;
    game::fix_view();
    return game::game_variable("runs");
  };
  EXPECT_EQ(view_at(0), 0);
  EXPECT_EQ(view_at(320), 0);  // tile 40 starts at 1280 = 320 + 640 + 320
  EXPECT_EQ(view_at(352), 1);
  EXPECT_EQ(view_at(384), 1);
  EXPECT_EQ(view_at(320), 1);
  EXPECT_EQ(view_at(352), 1);  // hovering: still remembered
  EXPECT_EQ(view_at(1952), 1);  // the active area now starts at tile 41
  EXPECT_EQ(view_at(352), 2);
  EXPECT_EQ(game::current().active_area, game::view_tile_rect(640, 480));
}

}  // namespace
}  // namespace corvane::vantrel
