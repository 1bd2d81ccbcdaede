// Story boxes and the story box menu: their states one tick at a time
// through the real input update, what they draw, and whole runs on the run
// loop read back from the presented frames (5 ms frames, 20 ms ticks,
// update 0 the box's first tick).
#include "game/ui/story_box.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/ui/box_text.hpp"
#include "game/ui/loop_seams.hpp"
#include "input_ticks.hpp"
#include "software_screen.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_harness.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace corvane::vantrel {
namespace {

using testing::key_down;
using testing::key_up;

// 20 characters, no space (a space draws no glyph).
const std::string twenty = "Twentycharactersheld";
// Side of the fixture picture in pixels. With it the text is laid out 512 - 64 = 448 wide and
// starts at x 164 in a box drawn at x 100.
constexpr int picture_size = 64;

// A set of one 64 x 64 picture tile (number 0), a gradient to look at.
TileSet& portraits() {
  // Built on first use and kept until the program ends: portrait() passes on a bare pointer and
  // keeps no owner of its own, so the set has to outlive the boxes that draw from it.
  static TileSet set("portraits", [] {
    content::tile_set_file file(picture_size, picture_size);
    std::vector<std::uint32_t> pixels;
    // Row by row, red grows with x and green with y in steps of 4, over a fixed blue of 0x80. The
    // largest value is 63 * 4 = 252, so neither channel spills into the next. Because a pixel
    // tells its own place, a frame read back can show where the picture landed.
    for (int y = 0; y < picture_size; ++y)
      for (int x = 0; x < picture_size; ++x)
        pixels.push_back(static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 4) << 8 | 0x80);
    file.add_tile(0, {static_cast<std::uint16_t>(file.add_picture(pixels))});
    return file.bytes();
  }());
  return set;
}
const Tile* portrait() { return portraits().tile(0).get(); }

// Drives a box by hand, without the run loop: tick() moves it on, drawing() renders it to a bitmap
// of its own, and draws_as() compares that with a drawing put together from the parts.
class StoryBoxStep : public testing::InputTicksTest {
 protected:
  // One tick of the box.
  int tick(StoryBox& box, std::initializer_list<SDL_Event> events = {}) {
    // The input update comes before the step, so that the box reacts to these events in this same
    // tick and not one tick late.
    update(events);
    return box.step();
  }
  // Ticks without events until the box leaves the typing state; how many.
  int type_out(StoryBox& box) {
    int ticks = 0;
    // The limit turns a box that never finishes typing into failed expectations instead of an
    // endless loop. The tick that leaves the typing state is counted too, so 20 characters give
    // 20.
    while (box.state == StoryBox::typing && ticks < 1000) {
      EXPECT_EQ(tick(box), 0);
      ++ticks;
    }
    return ticks;
  }
  void TearDown() override {
    screen_context = quorvellis::render_context();
    InputTicksTest::TearDown();
  }
  // What the drawing puts on a bare screen bitmap.
  static quorvellis::bitmap drawing(const std::function<void()>& draw) {
    // The size must match the 640 x 480 that same_pixels() walks over.
    quorvellis::bitmap screen(640, 480);
    screen_context = quorvellis::render_context(screen);
    draw();
    // Back to an empty context, so that nothing drawn later reaches the bitmap being returned.
    screen_context = quorvellis::render_context();
    return screen;
  }
  // The box at (100, 50), drawn the same as the text alone in yellow at
  // (x, 50), after the picture at (100, 50) when there is one.
  static bool draws_as(StoryBox& box, const std::string& text, int x) {
    // Both bitmaps start bare and get the same picture, so a difference can come only from the
    // text: its place, its colour or how much of it is revealed. The text given must hold no
    // quotation, since the expected side is yellow throughout.
    const quorvellis::bitmap shown = drawing([&] { box.draw(100, 50); });
    const quorvellis::bitmap expected = drawing([&] {
      if (box.picture) box.picture->draw(100, 50, 0, 0, 255);
      // The colour has red in its top byte and alpha in its lowest. That sets the sign bit of an
      // int, hence the cast.
      layout_box_text(text).draw(x, 50, static_cast<int>(0xffff00ffu), -1);
    });
    return same_pixels(shown, expected);
  }
  static bool same_pixels(const quorvellis::bitmap& a, const quorvellis::bitmap& b) {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
  }
  // Compared with an untouched bitmap instead of tested for a colour, so black shadows count as
  // drawn as well.
  static bool any_pixel(const quorvellis::bitmap& b) { return !same_pixels(b, quorvellis::bitmap(640, 480)); }
};

TEST_F(StoryBoxStep, TwentyCharactersTypeOutOverTwentyTicks) {
  StoryBox box(twenty, 0xff8000, false, nullptr);
  // The tick counts below rest on one character a tick, so a text of another length would make
  // them meaningless; stop here in that case.
  ASSERT_EQ(box.text.character_count(), 20);
  EXPECT_FALSE(any_pixel(drawing([&] { box.draw(100, 50); })));
  // After tick t exactly t characters show. At tick 7 the drawing must equal the first seven
  // characters laid out alone, which also proves that the hidden rest leaves nothing on the
  // screen.
  for (int t = 1; t < 20; ++t) {
    EXPECT_EQ(tick(box), 0);
    EXPECT_EQ(box.state, StoryBox::typing);
    EXPECT_EQ(box.revealed, t);
    if (t == 7) {
      EXPECT_TRUE(draws_as(box, twenty.substr(0, 7), 100));
    }
  }
  // The twentieth tick reveals the last character and completes the text in one go. The counter
  // then starts again from 0 for its second use, so 20 is not seen in it here.
  EXPECT_EQ(tick(box), 0);
  EXPECT_EQ(box.state, StoryBox::complete);
  EXPECT_EQ(box.revealed, 0) << "now counting towards the auto-close";
  EXPECT_TRUE(draws_as(box, twenty, 100));
}

TEST_F(StoryBoxStep, HoldingFireShowsTheRestAtOnceAndItsReleaseDoesNotClose) {
  StoryBox box(twenty, 0xff8000, false, nullptr);
  tick(box);
  tick(box);
  // Two characters were out; this third tick jumps from 2 to 20 instead of going on to 3.
  EXPECT_EQ(tick(box, {key_down(SDLK_x)}), 0);
  EXPECT_EQ(box.revealed, 20);
  EXPECT_TRUE(draws_as(box, twenty, 100));
  // Still held: the key that finished the text must not also close it.
  for (int t = 0; t < 5; ++t) EXPECT_EQ(tick(box), 0);
  EXPECT_EQ(box.state, StoryBox::typing);
  EXPECT_EQ(tick(box, {key_up(SDLK_x)}), 0);
  EXPECT_EQ(box.state, StoryBox::complete);
  // 300 ticks is well past the 168 after which an auto-closing box starts to close, so the false
  // passed to the constructor is what keeps this one open.
  for (int t = 0; t < 300; ++t) ASSERT_EQ(tick(box), 0) << "no auto-close";
  EXPECT_EQ(box.state, StoryBox::complete);
}

TEST_F(StoryBoxStep, AKeyStillHeldWhenTheTextCompletesKeepsTheBoxOpenUntilReleased) {
  StoryBox box(twenty, 0xff8000, true, nullptr);
  tick(box, {key_down(SDLK_LEFT)});
  // Twice the typing time. The text is out after 20 ticks at the latest, and the other ticks show
  // the box waiting in the typing state with all 20 characters revealed.
  for (int t = 0; t < 40; ++t) ASSERT_EQ(tick(box), 0);
  EXPECT_EQ(box.state, StoryBox::typing);
  EXPECT_EQ(box.revealed, 20);
  tick(box, {key_up(SDLK_LEFT)});
  EXPECT_EQ(box.state, StoryBox::complete);
  // A fresh press closes it, and it ends once the key is up.
  EXPECT_EQ(tick(box, {key_down(SDLK_LEFT)}), 0);
  EXPECT_EQ(box.state, StoryBox::closing);
  // Closing waits for the key as well: while it is down the step goes on returning 0, and the
  // result comes with the release. That way the press that closes the box is over before the
  // caller goes on.
  EXPECT_EQ(tick(box), 0);
  EXPECT_EQ(tick(box, {key_up(SDLK_LEFT)}), StoryBox::closed);
}

TEST_F(StoryBoxStep, AutoCloseStartsClosingOnThe168thTickAfterCompleting) {
  StoryBox box(twenty, 0xff8000, true, nullptr);
  EXPECT_EQ(box.frame_style, 1);
  EXPECT_EQ(type_out(box), 20);
  // type_out() has already used the completing tick, so t = 1 is the first tick after it. Ticks 1
  // to 167 leave the box complete and the 168th, 3.36 seconds at 20 ms a tick, starts the closing.
  for (int t = 1; t < 168; ++t) {
    ASSERT_EQ(tick(box), 0);
    ASSERT_EQ(box.state, StoryBox::complete) << t;
  }
  EXPECT_EQ(tick(box), 0);
  EXPECT_EQ(box.state, StoryBox::closing);
  // With no key down, closing takes a single tick. The whole life of the box is therefore 20 + 168
  // + 1 = 189 ticks, the number the run loop test expects.
  EXPECT_EQ(tick(box), StoryBox::closed);
}

TEST_F(StoryBoxStep, TheMenuActionSkipsTheBoxOnceEveryActionIsUp) {
  struct moment {
    const char* name;
    int ticks_before;
  };
  // The text needs 20 ticks, so 4 falls within the typing and 25 leaves the box complete for five
  // ticks.
  for (const moment m : {moment{"while typing", 4}, {"once complete", 25}}) {
    StoryBox box(twenty, 0xff8000, false, nullptr);
    for (int t = 0; t < m.ticks_before; ++t) tick(box);
    EXPECT_EQ(tick(box, {key_down(SDLK_ESCAPE)}), 0) << m.name;
    EXPECT_TRUE(box.skipped) << m.name;
    EXPECT_EQ(box.state, StoryBox::closing) << m.name;
    // A second key goes down while the box is closing. Releasing the menu key alone must then not
    // end it, because the other is still held; the result comes when both are up.
    EXPECT_EQ(tick(box, {key_down(SDLK_LEFT)}), 0) << m.name;
    EXPECT_EQ(tick(box, {key_up(SDLK_ESCAPE)}), 0) << m.name;
    EXPECT_EQ(tick(box, {key_up(SDLK_LEFT)}), StoryBox::skipped_by_menu) << m.name;
  }
}

// Keys pressed and let go between two updates, never held in any tick.
TEST_F(StoryBoxStep, ATapWithinOneTickSkipsTheBoxOrShowsTheRest) {
  for (const int ticks_before : {4, 25}) {  // while typing, once complete
    StoryBox box(twenty, 0xff8000, false, nullptr);
    for (int t = 0; t < ticks_before; ++t) tick(box);
    // Both events reach one update, so the key is already up when the box steps. The skip must
    // come from the press itself, and since nothing is held the box ends on the very next tick.
    EXPECT_EQ(tick(box, {key_down(SDLK_ESCAPE), key_up(SDLK_ESCAPE)}), 0) << ticks_before;
    EXPECT_TRUE(box.skipped) << ticks_before;
    EXPECT_EQ(tick(box), StoryBox::skipped_by_menu) << ticks_before;
  }
  StoryBox box(twenty, 0xff8000, false, nullptr);
  tick(box);
  // At the second tick of twenty the tap brings out the rest, and with the key up again there is
  // no release to wait for: the box completes in the same tick.
  EXPECT_EQ(tick(box, {key_down(SDLK_LALT), key_up(SDLK_LALT)}), 0);
  EXPECT_EQ(box.state, StoryBox::complete);
}

TEST_F(StoryBoxStep, QuotationsAreDrawnInTheColourAndTheRestInYellow) {
  const std::string said = "He said ";
  StoryBox box(said + "\"hi\"", 0xff8000, false, nullptr);
  type_out(box);
  const quorvellis::bitmap shown = drawing([&] { box.draw(100, 50); });
  // Where the opening quote mark's pen stands.
  font& f = *box.text.text_font();
  // The pen starts at the box's x plus the overhang of the first letter and moves on by the
  // advance of the eight characters before the quote, the trailing space included. Pixels left of
  // the result belong to the plain text, the others to the quotation.
  int split = 100 + f.left_overhang('H');
  for (const char c : said) split += f.advance(c);
  // Strokes are grey, so a tint shows as the ratio of the channels; the
  // black shadows tell nothing.
  std::set<quorvellis::color> left, right;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const quorvellis::color c = shown.pixel(x, y);
      // Black has equal channels, so a shadow to the right of the split would fail the test for
      // the quotation's tint.
      if (c == quorvellis::transparent_color || (c & 0x00ffffff) == 0) continue;
      (x < split ? left : right).insert(c);
    }
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(right.empty());
  // Yellow keeps red and green equal at whatever brightness the stroke has, with no blue. The
  // quotation's 0xff8000 has about half as much green as red, so there red must be the larger.
  for (const quorvellis::color c : left) EXPECT_TRUE((c >> 16 & 0xff) == (c >> 8 & 0xff) && (c & 0xff) == 0) << std::hex << c;
  for (const quorvellis::color c : right) EXPECT_TRUE((c >> 16 & 0xff) > (c >> 8 & 0xff) && (c & 0xff) == 0) << std::hex << c;
}

TEST_F(StoryBoxStep, APictureStandsLeftOfTheTextWhichIsLaidOutNarrower) {
  // One line 512 wide, two when 64 narrower.
  std::string long_text = "words";
  while (layout_box_text(long_text + " words").lines().size() == 1) long_text += " words";
  StoryBox plain(long_text, 0xff8000, false, nullptr);
  StoryBox pictured(long_text, 0xff8000, false, portrait());
  const formatted_text narrower = layout_box_text(colour_quotes(long_text, 0xff8000), 512 - picture_size);
  // Were the narrower layout not longer, the line count below would hold even for a box that
  // ignored its picture.
  ASSERT_GT(narrower.lines().size(), plain.text.lines().size());
  EXPECT_EQ(pictured.text.lines().size(), narrower.lines().size());
  EXPECT_EQ(pictured.width, narrower.width() + picture_size);
  EXPECT_EQ(pictured.height, std::max(narrower.height(), picture_size));

  StoryBox short_one("Hi", 0, false, portrait());
  EXPECT_EQ(short_one.height, picture_size) << "at least the picture's height";
  EXPECT_EQ(short_one.width, short_one.text.width() + picture_size);

  type_out(short_one);
  // Set up before the drawing so that it sees the calls. draws_as() draws the box first, which
  // makes the first recorded call the box's own picture.
  testing::bitmap_region_recorder recorder;
  EXPECT_TRUE(draws_as(short_one, "Hi", 100 + picture_size));
  ASSERT_FALSE(recorder.calls.empty());
  const bitmap_region_call& picture = recorder.calls.front();
  // Recorded places and sizes are in 256ths of a pixel: x 100 is 25600 and a side of 64 is 16384.
  EXPECT_EQ(picture.dst_x, 100 * 256);
  EXPECT_EQ(picture.dst_y, 50 * 256);
  EXPECT_EQ(picture.width, picture_size * 256);
  EXPECT_EQ(picture.height, picture_size * 256);
}

TEST_F(StoryBoxStep, AMenuShowsItsChoicesOnlyOnceTheTextIsComplete) {
  StoryBoxMenu menu(twenty, {"Yes", "No"}, 0xff8000, portrait());
  EXPECT_EQ(menu.frame_style, 0);
  EXPECT_EQ(menu.result, -1);
  // The picture takes width from the text's column but not from the choices, so the wider of the
  // two parts decides.
  EXPECT_EQ(menu.width, std::max(menu.text.width() + picture_size, menu.choices.width()));
  EXPECT_EQ(menu.height, picture_size + menu.choices.height());

  const auto cursor_draws = [&] {
    testing::bitmap_region_recorder recorder;
    menu.draw(100, 50);
    std::vector<bitmap_region_call> cursor;
    // The cursor is picked out by its size of 16 x 16 pixels and by being drawn without a tint.
    for (const bitmap_region_call& call : recorder.calls)
      if (call.width == 16 * 256 && call.height == 16 * 256 && call.multiply == neutral_multiply)
        cursor.push_back(call);
    return cursor;
  };
  tick(menu);
  EXPECT_TRUE(cursor_draws().empty());
  type_out(menu);
  const std::vector<bitmap_region_call> cursor = cursor_draws();
  ASSERT_EQ(cursor.size(), 1u);
  // Under the text at the box's left edge, not under the text's column.
  EXPECT_EQ(cursor.front().dst_x, 100 * 256);
  EXPECT_EQ(cursor.front().dst_y, (50 + menu.text.height() + 1) * 256);
  // Down moves from the first choice to the second. Space then picks it, but the step returns 0
  // until Space is up, and the answer is 2 because choices count from 1.
  EXPECT_EQ(tick(menu, {key_down(SDLK_DOWN)}), 0);
  EXPECT_EQ(tick(menu, {key_up(SDLK_DOWN), key_down(SDLK_SPACE)}), 0);
  EXPECT_EQ(menu.state, StoryBox::closing);
  EXPECT_EQ(tick(menu), 0);
  EXPECT_EQ(tick(menu, {key_up(SDLK_SPACE)}), 2);
}

TEST_F(StoryBoxStep, AMenuWithoutChoicesCanOnlyBeCancelled) {
  StoryBoxMenu menu("Nothing to choose", {}, 0xff8000, nullptr);
  EXPECT_EQ(menu.width, std::max(menu.text.width(), 16));
  type_out(menu);
  // With nothing to pick, a whole press and release of the confirm key leaves the menu complete
  // instead of closing it with a choice that does not exist.
  EXPECT_EQ(tick(menu, {key_down(SDLK_SPACE)}), 0);
  EXPECT_EQ(tick(menu, {key_up(SDLK_SPACE)}), 0);
  EXPECT_EQ(menu.state, StoryBox::complete);
  EXPECT_EQ(tick(menu, {key_down(SDLK_ESCAPE)}), 0);
  EXPECT_EQ(tick(menu, {key_up(SDLK_ESCAPE)}), -1);
}

// Whole runs on the run loop over a software display.
class StoryBoxRun : public testing::SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    // The counter of finished updates is not reset here, so its value at the start is kept and
    // subtracted.
    first_update = seams::finished_input_updates;
  }
  // Held at the given update of the next run, released at `release`.
  void hold(int update, int release, int key) {
    // Events are filed by updates since the test began, while callers count from the start of the
    // next run. If an earlier run took 27 updates, a key for update 5 goes in at 32.
    events.at[update + updates_so_far()].push_back(key_down(key));
    events.at[release + updates_so_far()].push_back(key_up(key));
  }
  void press(int update, int key) { hold(update, update + 1, key); }
  int updates_so_far() const { return seams::finished_input_updates - first_update; }
  // The frame drawn after that many ticks of the next run.
  void capture_after(int ticks) {
    // Drops the frame of an earlier run, which would otherwise stop the new capture and pass for
    // its result.
    clock.captured.reset();
    const int start = seams::finished_input_updates;
    clock.on_frame = [this, start, ticks] {
      // At 5 ms a frame several frames share one tick count; the first one captured is kept.
      if (!clock.captured && seams::finished_input_updates - start == ticks) clock.capture_next = true;
    };
  }
  quorvellis::color at(int x, int y) const { return clock.captured->pixel(x, y) & 0x00ffffffu; }
  // The top-left corner of a centred window's content.
  static int left_of(int width) { return (640 - width) / 2; }
  static int top_of(int height) { return (480 - height) / 2; }

  testing::manual_clock clock;
  testing::scripted_events events;
  int first_update = 0;
};

TEST_F(StoryBoxRun, AnAutoClosingBoxEndsByItselfInFrameOne) {
  // Never shown: built from the same arguments to learn the size of the box, from which its place
  // on the screen follows.
  const StoryBox probe(twenty, 0xff8000, true, nullptr);
  capture_after(30);
  const int start = seams::finished_input_updates;
  EXPECT_TRUE(show_story_box(twenty, 0xff8000, true, nullptr));
  // 20 ticks typing, 168 complete, one closing.
  EXPECT_EQ(seams::finished_input_updates - start, 189);
  ASSERT_TRUE(clock.captured);
  const int x = left_of(probe.width), y = top_of(probe.height);
  EXPECT_EQ(at(x - 8, y - 8), testing::border_colours[1][2]);
  EXPECT_EQ(at(x + probe.width, y + probe.height), testing::border_colours[1][4]);
}

TEST_F(StoryBoxRun, AStoryBoxClosedByAKeyIsTrueAndSkippedByTheMenuActionFalse) {
  press(25, SDLK_SPACE);
  EXPECT_TRUE(show_story_box(twenty, 0xff8000, false, nullptr));
  // Pressed while typing and held for seven updates. Updates 0 to 12 make 13 ticks, so the box
  // waited for the release and not just for the press.
  hold(5, 12, SDLK_ESCAPE);
  const int start = seams::finished_input_updates;
  EXPECT_FALSE(show_story_box(twenty, 0xff8000, false, nullptr));
  // Ended by the tick of the release.
  EXPECT_EQ(seams::finished_input_updates - start, 13);
}

TEST_F(StoryBoxRun, TheMenuReturnsTheChoiceFromOneOrMinusOne) {
  const std::vector<std::string> choices{"Yes", "No"};
  struct run {
    const char* name;
    int update, key, expected;
  };
  // Update 25 is after the 20 ticks of typing, when the choices are there to confirm or cancel;
  // update 5 is in the middle of the typing.
  for (const run& r : {run{"the first choice", 25, SDLK_SPACE, 1}, run{"cancel", 25, SDLK_LCTRL, -1},
                       run{"a skip", 5, SDLK_ESCAPE, -1}}) {
    press(r.update, r.key);
    EXPECT_EQ(run_story_box_menu(twenty, choices, 0xff8000, nullptr), r.expected) << r.name;
  }
}

TEST_F(StoryBoxRun, AStoryBoxWithAPictureAndAMenuAreWrittenForAPersonToLookAt) {
  const std::string story = "The ferryman looks up from his rope. \"Crossing tonight? The river is high.\"";
  const StoryBox probe(story, 0xff8000, false, portrait());
  // The story has 75 characters, so after 200 ticks it is fully out and the written picture shows
  // the finished box.
  capture_after(200);
  press(201, SDLK_SPACE);
  EXPECT_TRUE(show_story_box(story, 0xff8000, false, portrait()));
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-story-box-picture.png");
  const int x = left_of(probe.width), y = top_of(probe.height);
  EXPECT_EQ(at(x - 8, y - 8), testing::border_colours[0][2]);
  // 10 * 4 = 0x28 in red and in green over the fixed blue 0x80. Finding it here shows that the
  // picture starts at the content's corner and is drawn untinted.
  EXPECT_EQ(at(x + 10, y + 10), 0x282880u) << "the picture's pixel (10, 10)";

  const StoryBoxMenu menu_probe("Will you cross?", {"Pay the fare", "Swim", "Turn back"}, 0xff8000, nullptr);
  capture_after(100);
  press(101, SDLK_ESCAPE);
  EXPECT_EQ(run_story_box_menu("Will you cross?", {"Pay the fare", "Swim", "Turn back"}, 0xff8000, nullptr), -1);
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-story-box-menu.png");
  const int mx = left_of(menu_probe.width), my = top_of(menu_probe.height);
  EXPECT_EQ(at(mx - 8, my - 8), testing::border_colours[0][2]);
  // The cursor starts one pixel below the text, so this point lies 4 pixels into it both across
  // and down.
  EXPECT_EQ(at(mx + 4, my + menu_probe.text.height() + 5), testing::cursor_colour);
}

}  // namespace
}  // namespace corvane::vantrel
