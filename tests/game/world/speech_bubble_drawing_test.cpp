// Where a bubble stands against its speaker, what it draws of the "speech"
// tiles, the text's colour, and two bubbles as a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/ui/rect_drawing.hpp"
#include "game/ui/screen_bitmap.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "speech_bubble_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::speech_tile_colours;

// The order follows speech_tile_colours, so a tile's index in that table is its kind. Reordering
// one without the other would file tiles under the wrong kind.
enum piece_kind { corner, edge, outer_tail, inner_tail };

// One "speech" tile drawn: which, its corner on screen and the draw flags.
struct piece {
  int kind, x, y, flags;
  // Sorts by kind, then x, y and flags. pieces_of returns its list in this order, so expected
  // lists must be written left to right, and top to bottom where x is equal.
  bool operator<(const piece& o) const { return std::tie(kind, x, y, flags) < std::tie(o.kind, o.x, o.y, o.flags); }
  bool operator==(const piece&) const = default;
};

// Recognises a tile by the colour of its first pixel. A bitmap whose first pixel has none of the
// four colours gives index 4, which matches no kind, so other draws drop out. Destinations are
// recorded in 1/256 pixel, and the shift by 8 turns them into whole pixels.
std::vector<piece> pieces_of(const testing::bitmap_region_recorder& recorded, int kind) {
  std::vector<piece> found;
  for (const bitmap_region_call& call : recorded.calls) {
    const auto* colour = std::find(std::begin(speech_tile_colours), std::end(speech_tile_colours), call.bitmap.pixel(0, 0));
    const int k = static_cast<int>(colour - std::begin(speech_tile_colours));
    if (k == kind) found.push_back({k, call.dst_x >> 8, call.dst_y >> 8, call.flags});
  }
  std::sort(found.begin(), found.end());
  return found;
}

class SpeechBubbleDrawing : public testing::SpeechBubbleTest {
 protected:
  // A speaker standing at screen pixel (x, y) with the view at the origin.
  static boost::intrusive_ptr<testing::box_entity> speaker_at(int x, int y) {
    return boost::intrusive_ptr<testing::box_entity>(new testing::box_entity(x, y));
  }

  testing::bound_screen screen;
};

TEST_F(SpeechBubbleDrawing, StandsBesideItsSpeakerWithTheTailTowardIt) {
  const speech_bubble probe(nullptr, 0, 0, "Over here!", 0xffffff, false, nullptr, 0, {});
  // The size follows from the text, so a bubble without a speaker is measured first and the cases
  // are written in terms of w and h.
  const int w = probe.width(), h = probe.height();
  // More than two tiles wide, the bubble has clearly separate places for a tail at its left end,
  // x, and at its right end, x + w - 8.
  ASSERT_GT(w, 16);
  ASSERT_GT(h, 16);
  struct case_ {
    int px, py;
    int x, y;
    // With right set the bubble ends at the speaker's x and has its tail at its right end;
    // otherwise it starts there and has the tail at its left end.
    bool above, right;
  };
  // Right of x 319 the bubble ends at the speaker; it goes above once it
  // fits there with 16 pixels to spare.
  const case_ cases[] = {
      {400, h + 16, 400 - w, 0, true, true},
      {319, h + 15, 319, h + 31, false, false},
      {400, h + 15, 400 - w, h + 31, false, true},
      {319, h + 16, 319, 0, true, false},
      {320, 200, 320 - w, 200 - h - 16, true, true},
  };
  // A bubble above has its top at py - h - 16, so py = h + 16 gives exactly 0. One pixel less
  // would give -1, and the bubble goes below instead, at py + 16 = h + 31.
  for (const case_& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + ", " + std::to_string(c.py));
    const speech_bubble bubble(speaker_at(c.px, c.py), 0, 0, "Over here!", 0xffffff, false, nullptr, 0, {});
    testing::bitmap_region_recorder recorded;
    bubble.draw(frame_view{});
    // r and b are the first column and row past the text area. The corners lie wholly outside that
    // area, which is why the left and top ones are 8 pixels before it and the others start at r
    // and b.
    const int r = c.x + w, b = c.y + h;
    EXPECT_EQ(pieces_of(recorded, corner), (std::vector<piece>{{corner, c.x - 8, c.y - 8, 0},
                                                                {corner, c.x - 8, b, draw_mirror_y},
                                                                {corner, r, c.y - 8, draw_mirror_x},
                                                                {corner, r, b, draw_mirror_x | draw_mirror_y}}));
    // The tail keeps within the text's width: its tile covers the last 8 columns at the right end
    // or the first 8 at the left.
    const int tx = c.right ? r - 8 : c.x;
    const int mirror = (c.right ? draw_mirror_x : 0) | (c.above ? 0 : draw_mirror_y);
    // The inner piece sits in the edge row and the outer one beyond it, reaching the speaker. For
    // the speaker at y 200, b is 184: the inner piece covers rows 184 to 191 and the outer one 192
    // to 199.
    EXPECT_EQ(pieces_of(recorded, outer_tail),
              (std::vector<piece>{{outer_tail, tx, c.above ? b + 8 : c.y - 16, mirror}}));
    EXPECT_EQ(pieces_of(recorded, inner_tail), (std::vector<piece>{{inner_tail, tx, c.above ? b : c.y - 8, mirror}}));
  }
}

TEST_F(SpeechBubbleDrawing, EdgesOverlapAtTheEndInsteadOfOverhanging) {
  const speech_bubble bubble(nullptr, 0, 0, "Ten pixels? No, rather more than that", 0xffffff, false, nullptr, 0, {});
  const int w = bubble.width(), h = bubble.height();
  // Without a speaker the bubble is centred on the 640 x 480 screen. The halves are integer
  // divisions, so an odd size must be rounded the same way here.
  const int x = 320 - w / 2, y = 240 - h / 2;
  testing::bitmap_region_recorder recorded;
  bubble.draw(frame_view{});
  std::set<piece> expected;
  for (int c = x; c < x + w; c += 8) {
    // The last tile is pulled back to end flush with the text. A width of 20 would give offsets 0,
    // 8 and 12, the last two tiles sharing 4 pixels.
    const int d = std::min(c, x + w - 8);
    expected.insert({edge, d, y - 8, 0});
    expected.insert({edge, d, y + h, draw_mirror_y});
  }
  for (int c = y; c < y + h; c += 8) {
    const int d = std::min(c, y + h - 8);
    // The sides use the same edge tile as top and bottom, given a quarter turn; the left side is
    // mirrored as well.
    expected.insert({edge, x - 8, d, draw_quarter_turn | draw_mirror_y});
    expected.insert({edge, x + w, d, draw_quarter_turn});
  }
  const std::vector<piece> drawn = pieces_of(recorded, edge);
  EXPECT_EQ(std::set<piece>(drawn.begin(), drawn.end()), expected);
  // The set comparison hides a tile drawn twice at one place, so the count is compared too.
  EXPECT_EQ(drawn.size(), expected.size());
  // Centred: no tail.
  EXPECT_TRUE(pieces_of(recorded, outer_tail).empty());
  EXPECT_TRUE(pieces_of(recorded, inner_tail).empty());
}

// With no width or height the corners touch and no edge fits between them. The speaker at (100,
// 100) is left of 320 and has room above, so the text area is the point (100, 100 - 0 - 16) =
// (100, 84), and the pieces are placed around it.
TEST_F(SpeechBubbleDrawing, AnEmptyTextIsFourCornersAndTheTail) {
  const speech_bubble bubble(speaker_at(100, 100), 0, 0, "", 0xffffff, false, nullptr, 0, {});
  ASSERT_EQ(bubble.width(), 0);
  ASSERT_EQ(bubble.height(), 0);
  testing::bitmap_region_recorder recorded;
  bubble.draw(frame_view{});
  EXPECT_EQ(pieces_of(recorded, corner), (std::vector<piece>{{corner, 92, 76, 0},
                                                              {corner, 92, 84, draw_mirror_y},
                                                              {corner, 100, 76, draw_mirror_x},
                                                              {corner, 100, 84, draw_mirror_x | draw_mirror_y}}));
  EXPECT_TRUE(pieces_of(recorded, edge).empty());
  EXPECT_EQ(pieces_of(recorded, outer_tail), (std::vector<piece>{{outer_tail, 100, 92, 0}}));
  EXPECT_EQ(pieces_of(recorded, inner_tail), (std::vector<piece>{{inner_tail, 100, 84, 0}}));
}

TEST_F(SpeechBubbleDrawing, FollowsTheSpeakersDrawnPositionAndTheView) {
  // Moving from pixel 300 to 308 with the tick half over: drawn at 304; the
  // view 100 pixels to the right puts it at screen x 204.
  const auto speaker = speaker_at(300, 200);
  // set_position counts in eighths of a pixel, while view_x below counts in 1/256 pixel.
  speaker->set_position(308 * 8, 200 * 8);
  const speech_bubble bubble(speaker, 5, -3, "Hey", 0xffffff, false, nullptr, 0, {});
  frame_view view;
  view.view_x = 100 * 256;
  view.fraction = 128;
  testing::bitmap_region_recorder recorded;
  bubble.draw(view);
  const auto corners = pieces_of(recorded, corner);
  ASSERT_EQ(corners.size(), 4u);
  // The first corner in sorted order is the top left one. Its x is the drawn 204 plus the offset
  // 5, less the 8 pixels of the tile; its y starts from 200 - 3 = 197 and goes up by the height,
  // the 16 pixel gap and the tile.
  EXPECT_EQ(corners[0].x, 204 + 5 - 8);
  EXPECT_EQ(corners[0].y, 197 - bubble.height() - 16 - 8);
}

TEST_F(SpeechBubbleDrawing, TheTextIsOpaqueInItsColourOnBlack) {
  // The glyphs are shaded greys tinted by the colour: cyan text has no red
  // and as much green as blue.
  speech_bubble bubble(nullptr, 0, 0, "MMMM", 0x00ffff, false, nullptr, 0, {});
  while (bubble.phase() == speech_bubble::typing) bubble.update();
  bubble.draw(frame_view{});
  const int x = 320 - bubble.width() / 2, y = 240 - bubble.height() / 2;
  int bright = 0;
  for (int py = y; py < y + bubble.height(); ++py)
    for (int px = x; px < x + bubble.width(); ++px) {
      const quorvellis::color c = screen.pixel(px, py);
      ASSERT_EQ(c >> 24, 0u) << px << ", " << py;
      EXPECT_EQ(c >> 16 & 0xff, 0u);
      EXPECT_EQ(c >> 8 & 0xff, c & 0xff);
      // An area left all black would pass the channel checks above, so enough bright pixels must
      // show that glyphs were drawn.
      if ((c & 0xff) >= 0xa0) ++bright;
    }
  EXPECT_GT(bright, 20);
}

TEST_F(SpeechBubbleDrawing, TheAnswersShowOnceTheTextIsTypedOut) {
  const auto bubble = add_bubble("Well?", nullptr, nullptr, {"Yes", "No"});
  // Clears and redraws on each call, so that one call can't see pixels left by another. The
  // answers take up the bottom of the bubble, so the height of an equal menu is taken off to find
  // where they begin; black counts as not drawn.
  const auto menu_area_drawn = [&] {
    screen.clear();
    bubble->draw(frame_view{});
    const int x = 320 - bubble->width() / 2, y = 240 - bubble->height() / 2;
    const int text_height = bubble->height() - menu_list({"Yes", "No"}, 0).height();
    for (int py = y + text_height; py < y + bubble->height(); ++py)
      for (int px = x; px < x + bubble->width(); ++px)
        if (screen.pixel(px, py) != 0x00000000u) return true;
    return false;
  };
  EXPECT_FALSE(menu_area_drawn());
  while (bubble->phase() == speech_bubble::typing) tick(bubble);
  EXPECT_TRUE(menu_area_drawn());
}

// Writes two pictures to look at and compares nothing. The speaker at y 300 is meant to have the
// bubble above it, the one at y 40 below it, and a 16 pixel square marks where each stands.
TEST_F(SpeechBubbleDrawing, ScreenshotsAboveAndBelowASpeaker) {
  struct shot {
    int px, py;
    const char* file;
  };
  for (const shot& s : {shot{420, 300, "speech_bubble_above.png"}, shot{180, 40, "speech_bubble_below.png"}}) {
    screen.clear();
    fill_rect(0, 0, 640, 480, 0x00305070);
    const auto speaker = speaker_at(s.px, s.py);
    fill_rect(s.px - 8, s.py - 8, 16, 16, 0x00e0a040);
    const auto bubble = add_bubble("Have you seen the {ffc040 old lighthouse}? They say its lamp still burns.",
                                   speaker, nullptr, {"Yes", "No, tell me more"});
    while (bubble->phase() == speech_bubble::typing) tick(bubble);
    bubble->draw(frame_view{});
    testing::write_frame_png(screen, s.file);
  }
}

}  // namespace
}  // namespace corvane::vantrel
