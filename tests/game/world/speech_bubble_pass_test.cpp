/*
 * Checks that drawing the game's bubble list gives the same draws, in list order, as drawing its
 * bubbles one at a time. Each bubble is first drawn under its own recorder and the destinations
 * are joined into one expected sequence. The pass over the whole list then runs under a fresh
 * recorder with the same view, and must repeat that sequence. Last, the list is emptied and the
 * pass must draw nothing.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <vector>

#include "game/world/hud.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "speech_bubble_fixture.hpp"

namespace corvane::vantrel {
namespace {

// Where each draw went: enough to tell two bubbles' draws apart.
std::vector<std::pair<int, int>> draws_of(const testing::bitmap_region_recorder& recorded) {
  std::vector<std::pair<int, int>> at;
  for (const bitmap_region_call& call : recorded.calls) at.push_back({call.dst_x, call.dst_y});
  return at;
}

class SpeechBubblePass : public testing::SpeechBubbleTest {};

TEST_F(SpeechBubblePass, DrawsEveryBubbleOfTheListInOrder) {
  boost::intrusive_ptr<testing::box_entity> left(new testing::box_entity(100, 300));
  boost::intrusive_ptr<testing::box_entity> right(new testing::box_entity(500, 200));
  auto& bubbles = game::current().speech_bubbles;
  bubbles.push_back(boost::make_shared<speech_bubble>(left, 0, 0, "West", 0xffffff, false, nullptr, 0,
                                                      std::vector<std::string>{}));
  bubbles.push_back(boost::make_shared<speech_bubble>(right, 0, 0, "East", 0xffff00, false, nullptr, 0,
                                                      std::vector<std::string>{}));
  const frame_view view{256, 0, 0, 0};
  std::vector<std::pair<int, int>> expected;
  for (const auto& b : bubbles) {
    testing::bitmap_region_recorder one;
    b->draw(view);
    const auto at = draws_of(one);
    // A bubble that drew nothing would add nothing to the sequence, and its place in the order
    // would go unchecked.
    ASSERT_FALSE(at.empty());
    expected.insert(expected.end(), at.begin(), at.end());
  }
  testing::bitmap_region_recorder all;
  game::draw_speech_bubbles(view);
  EXPECT_EQ(draws_of(all), expected);

  bubbles.clear();
  testing::bitmap_region_recorder none;
  game::draw_speech_bubbles(view);
  EXPECT_TRUE(none.calls.empty());
}

}  // namespace
}  // namespace corvane::vantrel
