// A cutscene as the player meets it: skipping, story boxes, the skip
// prompt, the caption, preview mode, and the world set up and restored
// around play_cutscene.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ui/font_cache.hpp"
#include "game/ui/quit_exception.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/play_cutscene.hpp"
#include "game/world/speech_bubble.hpp"
#include "util/exception.hpp"
#include "util/plain_name.hpp"
#include "cutscene_fixture.hpp"

namespace corvane::vantrel {
namespace {

using CutscenePlay = testing::CutsceneTest;

std::string colour_text(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", c);
  return text;
}

// The index of the first recorded draw in that colour, or -1.
int first_draw_in(const std::vector<std::string>& lines, std::uint32_t c) {
  const std::string wanted = "bitmap " + colour_text(c) + " ";
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(wanted, 0) == 0) return static_cast<int>(i);
  return -1;
}

// What drawing the text in the cutscene font, white, records.
std::vector<std::string> text_draws(int x, int y, const std::string& text) {
  testing::draw_recorder recorded;
  get_font("VeraSeBd.ttf", 16)->draw_text(x, y, text, static_cast<int>(0xffffffffu));
  return recorded.lines;
}

int text_width(const std::string& text) { return get_font("VeraSeBd.ttf", 16)->text_width(text); }

std::vector<std::string> scene_draws(CutsceneInteraction& s) {
  testing::draw_recorder recorded;
  s.draw(0);
  return recorded.lines;
}

bool ends_with(const std::vector<std::string>& lines, const std::vector<std::string>& tail) {
  return lines.size() >= tail.size() && std::equal(tail.begin(), tail.end(), lines.end() - tail.size());
}

TEST_F(CutscenePlay, TheMenuActionEndsTheSceneAtOnceAlsoWhileWaitingForSpeech) {
  auto s = scene("speak * ffffff [A long speech that takes its time]\nwait_speech\nplay_sound cs_never\n");
  testing::sound_recorder sounds;
  input.press(action_menu, 3);
  EXPECT_EQ(run(*s), 4);
  EXPECT_TRUE(sounds.lines.empty());
}

struct story_case {
  const char* name;
  const char* script;
  int tile_shown;
  int tile_not_shown;
};

class CutsceneStoryBox : public testing::CutsceneTest, public ::testing::WithParamInterface<story_case> {};

TEST_P(CutsceneStoryBox, ShowsThePictureReadInTheBaseOfItsLine) {
  auto s = scene(GetParam().script);
  testing::draw_recorder recorded;
  EXPECT_EQ(tick(*s), 1);
  EXPECT_NE(first_draw_in(recorded.lines, testing::plain_tile_colour(GetParam().tile_shown)), -1);
  EXPECT_EQ(first_draw_in(recorded.lines, testing::plain_tile_colour(GetParam().tile_not_shown)), -1);
  EXPECT_TRUE(errors().empty());
}

// After the colour the line reads hexadecimal; a later line of the text is
// read afresh, in decimal.
INSTANTIATE_TEST_SUITE_P(TileNumbers, CutsceneStoryBox,
                         ::testing::Values(story_case{"OneLine", "story_box ffffff [one line] cs_portraits 10\n", 16, 10},
                                           story_case{"TwoLines", "story_box ffffff [one\nline] cs_portraits 10\n", 10,
                                                      16}),
                         [](const auto& info) { return std::string(info.param.name); });

// A modder's picture number past the set: the box is shown without it.
TEST_F(CutscenePlay, AStoryBoxPictureBeyondItsSetIsLoggedAndTheBoxShownWithoutIt) {
  auto s = scene("story_box ffffff [one line] cs_portraits 40\n");
  testing::draw_recorder recorded;
  EXPECT_EQ(tick(*s), 1);
  EXPECT_FALSE(recorded.lines.empty());
  EXPECT_EQ(errors(), (std::vector<std::string>{"Attempted to access out-of-bounds tile: cs_portraits:64"}));
}

TEST_F(CutscenePlay, ASkippedStoryBoxEndsTheScene) {
  auto s = scene("story_box ffff00 [Skip me]\nplay_sound cs_not_after_story\n");
  testing::sound_recorder sounds;
  input.press(action_menu, 4);
  EXPECT_EQ(tick(*s), 1);
  EXPECT_TRUE(s->finished);
  EXPECT_TRUE(sounds.lines.empty());
}

TEST_F(CutscenePlay, WithoutALevelTheScreenIsBlackUnderTheActorsAndBubbles) {
  auto s = scene("create a 100 100 cs_sprites 3\nspeak a ffffff [Hi]\nadvance\n");
  tick(*s);
  const std::vector<std::string> lines = scene_draws(*s);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "fill #00000000 at 0,0 size 640x480");
  const int actor = first_draw_in(lines, testing::plain_tile_colour(3));
  const int bubble = first_draw_in(lines, testing::speech_tile_colours[0]);
  EXPECT_GT(actor, 0);
  EXPECT_GT(bubble, actor);
}

TEST_F(CutscenePlay, WithALevelTheLevelDrawsTheActors) {
  put_map("cs_draw_map", {"####################"});
  content.put_area("cs_draw", "room r:\n    layer cs_draw_map primary\n");
  auto s = scene("level cs_draw/r\ncreate a 100 0 cs_sprites 3\nadvance\n");
  tick(*s);
  const std::vector<std::string> lines = scene_draws(*s);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].rfind("fill", 0), 0u);
  EXPECT_GT(first_draw_in(lines, testing::plain_tile_colour(3)), first_draw_in(lines, testing::plain_tile_colour(1)));
}

TEST_F(CutscenePlay, TheCaptionLinesStandCentredAroundTheMiddle) {
  auto s = scene("set_text [first\nsecond line\nx]\nadvance\n");
  tick(*s);
  const int h = get_font("VeraSeBd.ttf", 16)->line_height();
  std::vector<std::string> expected;
  const std::vector<std::string> lines{"first", "second line", "x"};
  for (int i = 0; i < 3; ++i) {
    const auto drawn = text_draws(320 - text_width(lines[i]) / 2, 240 + i * h - (3 * h) / 2, lines[i]);
    expected.insert(expected.end(), drawn.begin(), drawn.end());
  }
  EXPECT_TRUE(ends_with(scene_draws(*s), expected));
}

TEST_F(CutscenePlay, AKeyShowsTheSkipPromptForASecond) {
  const std::string prompt = "Press ESC to skip";
  const auto prompt_draws = text_draws(320 - text_width(prompt) / 2, 456, prompt);
  auto s = scene("advance 100\n");
  input.press(action_fire, 1);
  tick(*s);
  EXPECT_FALSE(ends_with(scene_draws(*s), prompt_draws));
  tick(*s);
  EXPECT_TRUE(ends_with(scene_draws(*s), prompt_draws));
  input.clock.now += 1000;
  EXPECT_TRUE(ends_with(scene_draws(*s), prompt_draws));
  input.clock.now += 1;
  EXPECT_FALSE(ends_with(scene_draws(*s), prompt_draws));
}

TEST_F(CutscenePlay, ThePromptDeadlineSurvivesAWrappingClock) {
  const std::string prompt = "Press ESC to skip";
  const auto prompt_draws = text_draws(320 - text_width(prompt) / 2, 456, prompt);
  auto s = scene("advance 100\n");
  input.clock.now = 0xffffff00u;
  input.press(action_jump, 0);
  tick(*s);
  EXPECT_EQ(s->prompt_until, 0xffffff00u + 1000u);
  input.clock.now = 0x100;
  EXPECT_TRUE(ends_with(scene_draws(*s), prompt_draws));
  input.clock.now = s->prompt_until + 1;
  EXPECT_FALSE(ends_with(scene_draws(*s), prompt_draws));
}

TEST_F(CutscenePlay, NoPromptWhileABubbleIsOpenOrTheMenuIsHeld) {
  auto s = scene("speak * ffffff [Listen to me for a while]\nadvance 100\n");
  input.press(action_fire, 2);
  tick(*s);
  tick(*s);
  tick(*s);
  EXPECT_EQ(s->prompt_until, 0u);

  auto quiet = scene("clear_speech\nadvance 100\n");
  game::current().speech_bubbles.clear();
  // The menu went down before the scene's first step, so it is only held.
  input.hold(action_menu, 3, 10);
  input.press(action_jump, 4);
  Input::update(nullptr, false);
  EXPECT_EQ(tick(*quiet), 0);
  EXPECT_EQ(quiet->prompt_until, 0u);
}

TEST_F(CutscenePlay, PreviewPausesRestartsAndPausesAtTheEnd) {
  put_map("cs_preview_map", {"...."});
  content.put_area("cs_preview", "room r:\n    layer cs_preview_map primary\n");
  auto s = scene(
      "level cs_preview/r\n"
      "create a 0 0 cs_sprites 3 1 0\n"
      "set_text [Caption]\n"
      "set_scroll 1 0\n"
      "advance 3\n",
      true);
  input.press(action_jump, 1);
  input.press(action_jump, 3);
  input.press(action_jump, 4);
  input.press(action_fire, 5);
  input.press(action_jump, 6);
  std::vector<int> counters;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(tick(*s), 0);
    counters.push_back(s->frame_counter);
  }
  // Paused over ticks 1 and 2.
  EXPECT_EQ(counters, (std::vector<int>{1, 1, 1, 2}));
  tick(*s);
  EXPECT_TRUE(s->paused);
  tick(*s);
  // Restarted while paused: nothing of the run is left but the names.
  EXPECT_TRUE(actors().empty());
  EXPECT_EQ(s->frame_counter, 0);
  EXPECT_EQ(s->scroll_x, 0);
  EXPECT_EQ(s->wait_ticks, 0);
  EXPECT_FALSE(game::current_level());
  EXPECT_TRUE(s->caption.empty());
  EXPECT_EQ(s->actor_ids, (std::map<std::string, int>{{"a", 0}}));
  tick(*s);
  EXPECT_EQ(s->frame_counter, 1);
  ASSERT_EQ(actors().size(), 1u);
  EXPECT_EQ(actors()[0]->id, 0);
  // The end pauses instead of ending.
  EXPECT_EQ(run(*s, 10), 10);
  EXPECT_TRUE(s->finished);
  EXPECT_TRUE(s->paused);
  EXPECT_EQ(s->frame_counter, 3);
}

TEST_F(CutscenePlay, AReplayAfterTheEndPlaysOnUntilTheEndAgain) {
  auto s = scene("advance 3\n", true);
  EXPECT_EQ(run(*s, 6), 6);
  ASSERT_TRUE(s->paused);
  input.press(action_fire, 6);
  input.press(action_jump, 7);
  tick(*s);
  tick(*s);
  tick(*s);
  EXPECT_FALSE(s->paused);
  EXPECT_EQ(s->frame_counter, 2);
}

// The world before a scene: a level, an object, a bubble, a song.
class CutsceneAround : public testing::CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    // Levels stay cached for the process while their maps go with the SDL
    // guard: a name of each test's own.
    const std::string area = std::string("cs_around_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    put_map(area, {"...."});
    content.put_area(area, "room r:\n    layer " + area + " primary\n");
    earlier = find_level(area + "/r");
    game::set_current_level(earlier);
    game::set_view(64, 32);
    game::add_object(testing::make_box(10, 10));
    game::current().speech_bubbles.push_back(boost::make_shared<speech_bubble>(
        entity_ptr(), 0, 0, "Before", 0xffffff, false, entity_ptr(), 0, std::vector<std::string>{}));
    play_music_named("cs_song_before");
  }
  void TearDown() override {
    seams::sound_play_hook = nullptr;
    stop_music();
    CutsceneTest::TearDown();
  }

  // What the world looked like when the scene played a sound.
  struct seen {
    bool auto_save;
    bool level;
    int view_x, view_y;
    std::size_t objects, bubbles;
    std::string sound;
  };
  void watch_sounds() {
    seams::sound_play_hook = [this](const Sound& sound, int, int) {
      const game::state& st = game::current();
      sights.push_back({st.auto_save_allowed, static_cast<bool>(st.level), st.view_x, st.view_y,
                        game::object_list().size(), st.speech_bubbles.size(), sound.name});
    };
  }

  boost::shared_ptr<Level> earlier;
  std::vector<seen> sights;
};

TEST_F(CutsceneAround, TheSceneRunsInAnEmptiedWorldAndTheLevelComesBack) {
  put_cutscene("cs_around_normal",
               "play_sound cs_probe\n"
               "play_music cs_song_before\n"
               "create a 0 0 cs_sprites 3\n"
               "speak * ffffff [Hi]\n"
               "advance 2\n");
  watch_sounds();
  play_cutscene("cs_around_normal", false);
  ASSERT_EQ(sights.size(), 2u);
  const seen& first = sights[0];
  EXPECT_FALSE(first.auto_save);
  EXPECT_FALSE(first.level);
  EXPECT_EQ(first.view_x, 0);
  EXPECT_EQ(first.view_y, 0);
  EXPECT_EQ(first.objects, 0u);
  EXPECT_EQ(first.bubbles, 0u);
  // The earlier song was stopped, so naming it again starts it.
  EXPECT_EQ(sights[1].sound, "cs_song_before");
  // After a normal end.
  EXPECT_EQ(game::current_level(), earlier);
  EXPECT_TRUE(game::object_list().empty());
  EXPECT_TRUE(game::current().speech_bubbles.empty());
  EXPECT_TRUE(game::current().auto_save_allowed);
  EXPECT_TRUE(errors().empty());
}

TEST_F(CutsceneAround, SkippedByTheMenuItEndsNormally) {
  put_cutscene("cs_around_skip", "create a 0 0 cs_sprites 3\nspeak * ffffff [Hi]\nadvance 500\n");
  input.press(action_menu, 5);
  play_cutscene("cs_around_skip", false);
  EXPECT_EQ(game::current_level(), earlier);
  EXPECT_TRUE(game::object_list().empty());
  EXPECT_TRUE(game::current().speech_bubbles.empty());
  EXPECT_TRUE(game::current().auto_save_allowed);
}

TEST_F(CutsceneAround, WhenAnExceptionEndsItOnlyTheObjectsAndTheLevelAreRestored) {
  put_cutscene("cs_around_quit", "create a 0 0 cs_sprites 3\nspeak * ffffff [Hi there]\nadvance 500\n");
  input.quit(5);
  EXPECT_THROW(play_cutscene("cs_around_quit", false), quit_exception);
  EXPECT_EQ(game::current_level(), earlier);
  EXPECT_TRUE(game::object_list().empty());
  EXPECT_EQ(game::current().speech_bubbles.size(), 1u);
  EXPECT_FALSE(game::current().auto_save_allowed);
}

TEST_F(CutsceneAround, AMissingLevelPropagatesAfterTheRestore) {
  put_cutscene("cs_around_no_level", "create a 0 0 cs_sprites 3\nlevel cs_no_such_area/r\n");
  EXPECT_THROW(play_cutscene("cs_around_no_level", false), file_not_found);
  EXPECT_EQ(game::current_level(), earlier);
  EXPECT_TRUE(game::object_list().empty());
}

TEST_F(CutsceneAround, NamesThatAreNoPlainNamesReadNoFile) {
  // What the names would reach.
  content.put_text("escaped.txt", "create a 0 0 cs_sprites 3\n");
  content.put_text("areas/...txt", "room r:\n    layer cs_map primary\n");
  struct name_case {
    std::function<void()> run;
    std::string error;
  };
  for (const name_case& c : std::vector<name_case>{
           {[] { play_cutscene("../escaped", false); }, refused_name_message("Cutscene", "../escaped")},
           // As a cutscene's "level" command names a level.
           {[] { find_level("../r"); }, refused_name_message("Area", "..")},
       }) {
    try {
      c.run();
      ADD_FAILURE() << "no error: " << c.error;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_EQ(game::current_level(), earlier) << c.error;
  }
}

TEST_F(CutsceneAround, AMissingFileDoesNotStartTheScene) {
  EXPECT_THROW(play_cutscene("cs_no_such_scene", false), file_not_found);
  EXPECT_EQ(game::current_level(), earlier);
  EXPECT_EQ(game::object_list().size(), 1u);
  EXPECT_EQ(game::current().view_x, 64);
}

}  // namespace
}  // namespace corvane::vantrel
