#include "game/ui/frame_pacing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace corvane::vantrel {
namespace {

// Frames drawn the moment each is due: the due times never drift from
// start + n * 1000 / rate, rounded down to the millisecond.
TEST(FramePacer, FramesOnTimeKeepTheExactPeriod) {
  for (const int rate : {60, 75, 144, 1, 1000}) {
    SCOPED_TRACE(rate);
    frame_pacer pacer;
    const std::uint32_t start = 5000;
    EXPECT_TRUE(pacer.frame_due(start));
    std::uint32_t now = start;
    for (int n = 1; n <= 3 * rate; ++n) {
      pacer.frame_drawn(now, rate);
      ASSERT_EQ(pacer.next_frame(), start + static_cast<std::uint32_t>(n * 1000 / rate)) << n;
      EXPECT_FALSE(pacer.frame_due(pacer.next_frame() - 1));
      EXPECT_TRUE(pacer.frame_due(pacer.next_frame()));
      now = pacer.next_frame();
    }
    EXPECT_EQ(now, start + 3000);
  }
}

TEST(FramePacer, ALateFrameStartsAgainWithoutABurst) {
  frame_pacer pacer;
  pacer.frame_drawn(1000, 60);
  EXPECT_EQ(pacer.next_frame(), 1016u);
  // A little late: the count keeps its phase.
  pacer.frame_drawn(1020, 60);
  EXPECT_EQ(pacer.next_frame(), 1033u);
  // A whole period late: the next is a period after this one.
  pacer.frame_drawn(1200, 60);
  EXPECT_EQ(pacer.next_frame(), 1216u);
}

TEST(FramePacer, AClockSetBackMakesTheFrameDueAtOnce) {
  frame_pacer pacer;
  pacer.frame_drawn(50000, 60);
  EXPECT_FALSE(pacer.frame_due(50010));
  EXPECT_TRUE(pacer.frame_due(40000));
  pacer.frame_drawn(40000, 60);
  EXPECT_EQ(pacer.next_frame(), 40016u);
}

TEST(FramePacer, AnUnknownRateIsSixtyAndTheClockMayWrap) {
  frame_pacer pacer;
  pacer.frame_drawn(0xfffffff0u, 0);
  EXPECT_EQ(pacer.next_frame(), 0x00000000u);
  EXPECT_FALSE(pacer.frame_due(0xffffffffu));
  EXPECT_TRUE(pacer.frame_due(0));
  pacer.frame_drawn(0, -5);
  EXPECT_EQ(pacer.next_frame(), 16u + 1);
}

}  // namespace
}  // namespace corvane::vantrel
