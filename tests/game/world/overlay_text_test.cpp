/*
 * Checks how an overlay text is laid out and timed, and when a repeated text is shown again. The
 * text, its laid-out block, the timer and the last text asked for all live in the shared game
 * state, which the fixture clears before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/font_cache.hpp"
#include "game/ui/formatted_text.hpp"
#include "game/world/hud.hpp"
#include "support/ui_fixtures.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

class OverlayText : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    testing::mount_ui_fixtures();
    clear();
  }
  void TearDown() override {
    clear();
    WorldTest::TearDown();
  }
  static void clear() {
    game::state& s = game::current();
    s.overlay_text.clear();
    // A remembered text left here would make show_overlay_text_if_new take the same text for one
    // already shown.
    s.last_overlay_text.clear();
    s.overlay_block.reset();
    s.overlay_timer = 0;
  }
};

TEST_F(OverlayText, IsLaidOutInTheGameFontAtMostSixHundredPixelsWide) {
  const std::string words = "The gate to the northern tower opens only for those who carry the silver key of the "
                            "old keeper, and the keeper has not been seen for years.";
  game::set_overlay_text(words, 77);
  const game::state& s = game::current();
  EXPECT_EQ(s.overlay_text, words);
  EXPECT_EQ(s.overlay_timer, 77);
  ASSERT_TRUE(s.overlay_block);
  const auto font = get_font("VeraSeBd.ttf", 16);
  EXPECT_EQ(s.overlay_block->text_font(), font);
  // The same words laid out directly at 600 pixels give the line count and width to compare with.
  const formatted_text expected(words, 600, font);
  EXPECT_EQ(s.overlay_block->lines().size(), expected.lines().size());
  EXPECT_GT(s.overlay_block->lines().size(), 1u);
  EXPECT_EQ(s.overlay_block->width(), expected.width());
  EXPECT_LE(s.overlay_block->width(), 600);
  // A new text replaces the block.
  const auto first = s.overlay_block;
  game::set_overlay_text("Short", 5);
  // The handle in `first` keeps the old block alive, so the new one cannot reuse its address and
  // compare equal.
  EXPECT_NE(s.overlay_block, first);
  EXPECT_EQ(s.overlay_block->lines().size(), 1u);
}

TEST_F(OverlayText, ANewTextShowsOnceAndAnEmptyOneIsRememberedUnshown) {
  game::state& s = game::current();
  game::show_overlay_text_if_new("Crypt");
  EXPECT_EQ(s.overlay_text, "Crypt");
  EXPECT_EQ(s.overlay_timer, 100);
  // Any value other than 100 would do: a second showing would set the timer back to 100.
  s.overlay_timer = 3;
  game::show_overlay_text_if_new("Crypt");
  EXPECT_EQ(s.overlay_timer, 3);  // not shown again
  game::show_overlay_text_if_new("");
  EXPECT_EQ(s.overlay_timer, 3);
  EXPECT_EQ(s.overlay_text, "Crypt");
  // The empty text replaces only the remembered one; "Crypt" and its timer stay as they were.
  EXPECT_EQ(s.last_overlay_text, "");
  game::show_overlay_text_if_new("Crypt");  // after the empty one it is new again
  EXPECT_EQ(s.overlay_timer, 100);
}

}  // namespace
}  // namespace corvane::vantrel
