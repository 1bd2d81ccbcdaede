// The line commands of a cutscene, run tick by tick: time, actors, view,
// speech, caption, sound and the error line of every command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/sound_registry.hpp"
#include "game/world/hud.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/world_range.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "cutscene_fixture.hpp"

namespace corvane::vantrel {
namespace {

using Cutscene = testing::CutsceneTest;

// Whole pixels. The defaulted comparison lets the tests compare entire lists of places at once.
struct position {
  int x, y;
  bool operator==(const position&) const = default;
};

position at(const Entity& e) { return {e.pixel_x(), e.pixel_y()}; }
// Previous places are held in eighths of a pixel, so 80 >> 3 gives 10. Shifting rounds down for
// negative places too, where a division would round towards zero.
position previous_of(const Entity& e) { return {e.previous_x() >> 3, e.previous_y() >> 3}; }

// The two numbers after the tile index are the velocity, here (2, -1). The actor is created and
// moved within the same tick, so the first recorded place is already (12, 19), with (10, 20) as
// its previous one.
TEST_F(Cutscene, AdvanceLetsThatManyTicksPassAndEachTickMovesEverything) {
  auto s = scene(
      "set_scroll 2 1\n"
      "create a 10 20 cs_sprites 3 2 -1\n"
      "advance 0\n"
      "advance\n"
      "advance 3\n");
  std::vector<int> counters;
  std::vector<position> places, previous;
  for (int i = 0; i < 4; ++i) {
    // A tick returns 0 while the script still has something to do and 1 once it has ended.
    ASSERT_EQ(tick(*s), 0);
    counters.push_back(s->frame_counter);
    places.push_back(at(*actors().at(0)));
    previous.push_back(previous_of(*actors().at(0)));
  }
  // "advance 0" let nothing pass: the first step ran one tick, each later
  // step one of the three.
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(places, (std::vector<position>{{12, 19}, {14, 18}, {16, 17}, {18, 16}}));
  EXPECT_EQ(previous, (std::vector<position>{{10, 20}, {12, 19}, {14, 18}, {16, 17}}));
  EXPECT_EQ(actors()[0]->frame, 4);
  // Four ticks of the scroll (2, 1), one for each tick the actors moved.
  EXPECT_EQ(game::current().view_x, 8);
  EXPECT_EQ(game::current().view_y, 4);
  // The view glides within the tick from where it stood.
  EXPECT_EQ(game::current().previous_view_x, 6);
  EXPECT_EQ(game::current().previous_view_y, 3);
  // The fifth call finds no lines left: it reports the end without running a tick, so the counter
  // stays at 4.
  EXPECT_EQ(tick(*s), 1);
  EXPECT_EQ(s->frame_counter, 4);
  EXPECT_TRUE(errors().empty());
}

// The bad line is skipped and the plain advance behind it runs in the same call, which accounts
// for the counter of 1.
TEST_F(Cutscene, ANegativeAdvanceLetsNoTickPass) {
  auto s = scene("advance -2\nadvance\n");
  tick(*s);
  EXPECT_EQ(s->frame_counter, 1);
  EXPECT_EQ(errors(), (std::vector<std::string>{"'advance' needs a count of 0 or more"}));
}

// After the tile index come an optional dx and dy, which count only as a pair, then an optional z.
// A name gets the next number on its first use, so the second "a" shares id 0 and "c" gets 2, not
// 3.
TEST_F(Cutscene, CreateMakesActorsAndNumbersTheirNames) {
  auto s = scene(
      "create a 10 20 cs_sprites 3 2\n"
      "create b 10 20 cs_sprites 3 2 0 5\n"
      "create a 50 60 cs_sprites 4\n"
      "create c 0 0 cs_sprites 1\n"
      "advance 0\n");
  tick(*s);
  const std::vector<Entity*> all = actors();
  ASSERT_EQ(all.size(), 4u);
  // b's z of 5 puts it before the others.
  const Entity& b = *all[0];
  const Entity& a = *all[1];
  EXPECT_EQ(b.z_order(), 5);
  EXPECT_EQ(b.velocity_x, 2);
  EXPECT_EQ(b.velocity_y, 0);
  // Half a velocity counts for nothing.
  EXPECT_EQ(a.velocity_x, 0);
  EXPECT_EQ(a.velocity_y, 0);
  EXPECT_EQ(a.z_order(), 16);
  EXPECT_EQ(at(a), (position{10, 20}));
  EXPECT_EQ(a.appearance.tileset, "cs_sprites");
  EXPECT_EQ(a.appearance.index, 3);
  EXPECT_EQ(a.frame, 0);
  EXPECT_EQ(a.flag_id(), -1);
  EXPECT_EQ(s->actor_ids, (std::map<std::string, int>{{"a", 0}, {"b", 1}, {"c", 2}}));
  EXPECT_EQ(all[2]->id, 0);
  EXPECT_EQ(all[3]->id, 2);
}

TEST_F(Cutscene, CommandsForAnIdReachEveryActorOfThatName) {
  auto s = scene(
      "create a 10 20 cs_sprites 3 1 1\n"
      "create a 30 40 cs_sprites 3 1 1\n"
      "create b 0 0 cs_sprites 3\n"
      "accelerate a 2 -1\n"
      "move a 5 6\n"
      "advance 0\n");
  tick(*s);
  const std::vector<Entity*> all = actors();
  for (const Entity* a : {all[0], all[1]}) {
    // The velocity (1, 1) with (2, -1) added.
    EXPECT_EQ(a->velocity_x, 3);
    EXPECT_EQ(a->velocity_y, 0);
  }
  // Only the move of (5, 6) shows. The velocity of 3 has not been applied, because "advance 0"
  // lets no tick pass.
  EXPECT_EQ(at(*all[0]), (position{15, 26}));
  EXPECT_EQ(at(*all[1]), (position{35, 46}));
  EXPECT_EQ(at(*all[2]), (position{0, 0}));
}

// Two ticks bring the frame to 2. The third call runs the remaining lines, and set_appearance puts
// the frame back to 0 while leaving the velocity set just before it alone.
TEST_F(Cutscene, SetAppearanceStartsTheAnimationAgain) {
  auto s = scene(
      "create a 0 0 cs_sprites 3\n"
      "advance 2\n"
      "set_velocity a 4 5\n"
      "set_appearance a cs_sprites 6\n"
      "advance 0\n");
  tick(*s);
  tick(*s);
  EXPECT_EQ(actors()[0]->frame, 2);
  tick(*s);
  const Entity& a = *actors()[0];
  EXPECT_EQ(a.frame, 0);
  EXPECT_EQ(a.appearance.index, 6);
  EXPECT_EQ(a.velocity_x, 4);
  EXPECT_EQ(a.velocity_y, 5);
}

// "kill a" must take both actors of that name and leave b, whose id is 1. Each advance ends a
// call, so the state can be looked at between the two commands.
TEST_F(Cutscene, KillAndKillAllEndActors) {
  auto s = scene(
      "create a 0 0 cs_sprites 3\n"
      "create b 0 0 cs_sprites 3\n"
      "create a 0 0 cs_sprites 3\n"
      "kill a\n"
      "advance\n"
      "kill_all\n"
      "advance\n");
  tick(*s);
  ASSERT_EQ(actors().size(), 1u);
  EXPECT_EQ(actors()[0]->id, 1);
  tick(*s);
  EXPECT_TRUE(actors().empty());
}

TEST_F(Cutscene, AnUnknownIdIsLoggedAndChangesNothing) {
  auto s = scene(
      "create a 0 0 cs_sprites 3\n"
      "move b 5 5\n"
      "kill\n"
      "advance 0\n");
  tick(*s);
  EXPECT_EQ(at(*actors().at(0)), (position{0, 0}));
  // A kill without its id logs two lines: the missing argument, then the lookup that fails.
  EXPECT_EQ(errors(), (std::vector<std::string>{"Entity identifier not found: 'b'", "'kill' needs id",
                                                "Entity identifier not found: ''"}));
}

TEST_F(Cutscene, ViewCommands) {
  auto s = scene(
      "set_scroll 1 1\n"
      "advance\n"
      "set_view 100 50\n"
      "advance 0\n"
      "set_scroll 3 4\n"
      "set_scroll x 9\n");
  tick(*s);
  // This call runs everything from set_view to the end, as "advance 0" does not stop the script.
  // That is why the scroll values of the last two lines can be checked below as well.
  tick(*s);
  // Placed, not glided to.
  EXPECT_EQ(game::current().view_x, 100);
  EXPECT_EQ(game::current().previous_view_x, 100);
  EXPECT_EQ(game::current().view_y, 50);
  EXPECT_EQ(game::current().previous_view_y, 50);
  // The first number failed: x became 0, y kept its value.
  EXPECT_EQ(s->scroll_x, 0);
  EXPECT_EQ(s->scroll_y, 4);
}

// The three calls see a level with both numbers, the same level with only one, and none. With the
// y missing, the view goes to (0, 0): the 40 is not used by itself, nor does the earlier view
// stay.
TEST_F(Cutscene, LevelSetsTheViewOnlyFromBothNumbersAndClosesTheDoors) {
  put_map("cs_level_map", {"....", "...."});
  content.put_area("cs_level", "room r:\n    layer cs_level_map primary\n");
  auto s = scene(
      "level cs_level/r 40 30\n"
      "advance\n"
      "level cs_level/r 40\n"
      "advance\n"
      "no_level\n"
      "advance\n");
  // Opened before the script starts, so finding it closed after the first tick is the level
  // command's doing.
  game::open_door(3);
  tick(*s);
  ASSERT_TRUE(game::current_level());
  EXPECT_EQ(game::current_level(), find_level("cs_level/r"));
  EXPECT_EQ(game::current().view_x, 40);
  EXPECT_EQ(game::current().view_y, 30);
  EXPECT_FALSE(game::door_open(3));
  tick(*s);
  EXPECT_EQ(game::current().view_x, 0);
  EXPECT_EQ(game::current().view_y, 0);
  tick(*s);
  EXPECT_FALSE(game::current_level());
}

TEST_F(Cutscene, SpeakWithAStarMakesOneCentredBubbleThatClosesByItself) {
  auto s = scene(
      "speak * ff0000 [Hello]\n"
      "wait_speech\n"
      "play_sound cs_after_speech\n");
  // The sound serves as a marker: its line appears only once the script has got past wait_speech.
  testing::sound_recorder sounds;
  tick(*s);
  // A reference to the live list, so the check after the run sees it emptied.
  const auto& bubbles = game::current().speech_bubbles;
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_FALSE(bubbles[0]->speaker());
  const int ticks = run(*s);
  EXPECT_TRUE(bubbles.empty());
  EXPECT_EQ(sounds.lines, (std::vector<std::string>{"cs_after_speech 255 255"}));
  // Typing, waiting and closing took their time before the script went on.
  EXPECT_GT(ticks, 10);
  EXPECT_TRUE(errors().empty());
}

// With nothing to wait for, wait_speech is over at once and must not stay pending until the next
// bubble. The sound is heard in the second tick while that bubble is still open.
TEST_F(Cutscene, WaitSpeechWithNoBubbleOpenHoldsNoLaterSpeech) {
  auto s = scene(
      "wait_speech\n"
      "speak * ffffff [Hello there]\n"
      "advance\n"
      "play_sound cs_while_speaking\n"
      "advance\n");
  testing::sound_recorder sounds;
  tick(*s);
  tick(*s);
  EXPECT_EQ(game::current().speech_bubbles.size(), 1u);
  EXPECT_EQ(sounds.lines, (std::vector<std::string>{"cs_while_speaking 255 255"}));
}

// Two bubbles, not three: speaking again drops "[Old]" first. The new ones follow the order of the
// actors.
TEST_F(Cutscene, SpeakToAnIdMakesOneBubblePerActorAndReplacesTheOldOnes) {
  auto s = scene(
      "create a 100 100 cs_sprites 3\n"
      "create a 300 100 cs_sprites 3\n"
      "speak * ffffff [Old]\n"
      "speak a 00ff00 [Both of us]\n"
      "advance 0\n");
  tick(*s);
  const auto& bubbles = game::current().speech_bubbles;
  ASSERT_EQ(bubbles.size(), 2u);
  EXPECT_EQ(bubbles[0]->speaker().get(), actors()[0]);
  EXPECT_EQ(bubbles[1]->speaker().get(), actors()[1]);
}

// Where each draw of the bubbles went.
std::vector<std::pair<int, int>> bubble_draws() {
  // Made before the drawing, so that it catches every call. Its coordinates are in 1/256 of a
  // pixel; 51200 >> 8 is pixel 200.
  testing::bitmap_region_recorder recorded;
  game::draw_speech_bubbles(game::current_frame_view(0));
  std::vector<std::pair<int, int>> out;
  for (const bitmap_region_call& call : recorded.calls) out.push_back({call.dst_x >> 8, call.dst_y >> 8});
  return out;
}

// Compares two runs that differ only in the hot spot, so the test does not depend on how a bubble
// is laid out: each draw must shift by exactly (4, -8).
TEST_F(Cutscene, TheHotSpotIsWhereTheBubbleAttaches) {
  auto plain = scene("create a 200 200 cs_sprites 3\nspeak a ffffff [Hi]\nadvance 0\n");
  tick(*plain);
  const auto without = bubble_draws();
  // The first actor must go, or "a" would name two and the second scene would draw two bubbles.
  game::clear_objects();
  auto moved = scene("create a 200 200 cs_sprites 3\nset_hot_spot a 4 -8\nspeak a ffffff [Hi]\nadvance 0\n");
  tick(*moved);
  const auto with = bubble_draws();
  ASSERT_FALSE(without.empty());
  // Checked before the loop, which indexes both lists by the same number.
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t i = 0; i < with.size(); ++i) {
    EXPECT_EQ(with[i].first, without[i].first + 4);
    EXPECT_EQ(with[i].second, without[i].second - 8);
  }
}

// The scripts use the largest and smallest int, where adding without a limit would overflow. Both
// ways in are covered: numbers set directly by create, set_velocity and set_view, and sums built
// up by accelerate, move and the ticks themselves.
TEST_F(Cutscene, NumbersBeyondTheWorldsRangeAreClampedToIt) {
  constexpr int edge = world_limit;
  struct clamp_case {
    const char* text;
    position actor, velocity, view;
  };
  for (const clamp_case& c : std::vector<clamp_case>{
           {"create a 2147483647 -2147483648 cs_sprites 3 2147483647 -2147483648\n", {edge, -edge}, {edge, -edge},
            {0, 0}},
           {"create a 0 0 cs_sprites 3 1 1\naccelerate a 2147483647 -2147483648\n"
            "accelerate a 2147483647 -2147483648\n",
            {edge, -edge}, {edge, -edge}, {0, 0}},
           {"create a 8388000 -8388000 cs_sprites 3\nmove a 2147483647 -2147483648\n", {edge, -edge}, {0, 0}, {0, 0}},
           {"create a 0 0 cs_sprites 3\nset_velocity a -2147483648 2147483647\n", {-edge, edge}, {-edge, edge},
            {0, 0}},
           {"create a 0 0 cs_sprites 3\nset_view 2147483647 -2147483648\nset_scroll 2147483647 -2147483648\n",
            {0, 0}, {0, 0}, {edge, -edge}},
       }) {
    SCOPED_TRACE(c.text);
    game::clear_objects();
    // Ticks that move everything by the largest steps there are.
    auto s = scene(c.text + std::string("advance 50\n"));
    for (int i = 0; i < 4; ++i) ASSERT_EQ(tick(*s), 0);
    ASSERT_EQ(actors().size(), 1u);
    const Entity& a = *actors()[0];
    EXPECT_EQ(at(a), c.actor);
    EXPECT_EQ((position{a.velocity_x, a.velocity_y}), c.velocity);
    EXPECT_EQ((position{game::current().view_x, game::current().view_y}), c.view);
  }
}

TEST_F(Cutscene, AHotSpotBeyondTheWorldsRangeAttachesTheBubbleAtItsEdge) {
  const auto draws_with = [this](const std::string& hot_spot) {
    // Makes each call independent of the one before. This matters because the two calls within one
    // EXPECT_EQ below may run in either order.
    game::clear_objects();
    auto s = scene("create a 200 200 cs_sprites 3\nset_hot_spot a " + hot_spot + "\nspeak a ffffff [Hi]\nadvance 0\n");
    tick(*s);
    return bubble_draws();
  };
  const auto edge = std::to_string(world_limit);
  EXPECT_EQ(draws_with("2147483647 -2147483648"), draws_with(edge + " -" + edge));
  // Looks at the actor of whichever call ran last; both must have stored the limit.
  EXPECT_EQ(actors()[0]->speech_x, world_limit);
}

// The bracketed text runs over two script lines, and its line break is kept. The first caption
// line has 38 characters; " dog" would make it 42, so it wraps before that word, and "again"
// starts a line of its own.
TEST_F(Cutscene, CaptionAndSpeechListsAreSetAndEmptied) {
  auto s = scene(
      "set_text [The quick brown fox jumps over my lazy dog and runs away\nagain]\n"
      "speak * ffffff [Hi]\n"
      "advance\n"
      "clear_text\n"
      "clear_speech\n"
      "advance 0\n");
  tick(*s);
  EXPECT_EQ(s->caption, (std::vector<std::string>{"The quick brown fox jumps over my lazy", "dog and runs away",
                                                  "again"}));
  EXPECT_EQ(game::current().speech_bubbles.size(), 1u);
  // The second call goes on after the advance and runs both clearing commands.
  tick(*s);
  EXPECT_TRUE(s->caption.empty());
  EXPECT_TRUE(game::current().speech_bubbles.empty());
}

TEST_F(Cutscene, SoundAndMusic) {
  auto s = scene(
      "play_sound cs_chime\n"
      "play_music cs_song\n"
      "play_music cs_song\n"
      "stop_music\n"
      "play_music cs_song\n"
      "advance 0\n");
  testing::sound_recorder sounds;
  tick(*s);
  // The same song again keeps playing; after stop_music it starts anew.
  EXPECT_EQ(sounds.lines, (std::vector<std::string>{"cs_chime 255 255", "cs_song 255 255", "cs_song 255 255"}));
  // The script ends with its song still playing, and this state outlives the test.
  stop_music();
}

// A "#" starts a comment after leading blanks too. Only "advance 0" counts as a command, so the
// first call already reports the end.
TEST_F(Cutscene, CommentsAndEmptyLinesAreSilent) {
  auto s = scene("\n   \n# a note\n#another\n  #indented\nadvance 0\n");
  EXPECT_EQ(tick(*s), 1);
  EXPECT_TRUE(errors().empty());
}

// A faulty script line and the one message it must log.
struct bad_line {
  const char* line;
  const char* error;
};

class CutsceneErrorLine : public testing::CutsceneTest, public ::testing::WithParamInterface<bad_line> {};

// The bad line stands between a good create and a good move. The actor at exactly (1, 2) shows
// that the script went on and that the bad line did not move it.
TEST_P(CutsceneErrorLine, IsLoggedAndSkippedAndTheScriptGoesOn) {
  auto s = scene(std::string("create a 0 0 cs_sprites 3\n") + GetParam().line + "\nmove a 1 2\nadvance 0\n");
  tick(*s);
  EXPECT_EQ(errors(), (std::vector<std::string>{GetParam().error}));
  const std::vector<Entity*> all = actors();
  // A create that lacks an argument must not leave an actor behind.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(at(*all[0]), (position{1, 2}));
  // From here on, each value belongs to a command that could have taken effect in part: the
  // velocity, the hot spot, the tile index and the speech list must all be as they were.
  EXPECT_EQ(all[0]->velocity_x, 0);
  EXPECT_EQ(all[0]->speech_x, 0);
  EXPECT_EQ(all[0]->appearance.index, 3);
  EXPECT_TRUE(game::current().speech_bubbles.empty());
}

// A message names all the arguments a command needs, not just the one that is missing. Command
// names must match exactly, so the capital of "Move" and the lost underscore of "killall" make
// them unknown. In "speak a [Hi]" the "a" is taken as the speaker, which leaves the text where the
// colour should be.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, CutsceneErrorLine,
    ::testing::Values(bad_line{"level", "'level' needs name"}, bad_line{"set_view 1", "'set_view' needs x, y"},
                      bad_line{"set_scroll", "'set_scroll' needs x, y"},
                      bad_line{"create b 1 2 cs_sprites", "'create' needs id, x, y, tileset, n"},
                      bad_line{"set_velocity a 1", "'set_velocity' needs id, dx, dy"},
                      bad_line{"accelerate a x 1", "'accelerate' needs id, ddx, ddy"},
                      bad_line{"move a", "'move' needs id, dx, dy"},
                      bad_line{"set_hot_spot a 1 q", "'set_hot_spot' needs id, dx, dy"},
                      bad_line{"set_appearance a cs_sprites", "'set_appearance' needs id, tileset, n"},
                      bad_line{"story_box [text]", "'story_box': expected color code"},
                      bad_line{"speak", "'speak': expected speaker"},
                      bad_line{"speak a [Hi]", "'speak': expected color code"},
                      bad_line{"play_sound", "'play_sound': expected name of sound"},
                      bad_line{"play_music", "'play_music': expected name of song"},
                      bad_line{"Move a 1 1", "unknown cutscene command 'Move'"},
                      bad_line{"killall", "unknown cutscene command 'killall'"}));

}  // namespace
}  // namespace corvane::vantrel
