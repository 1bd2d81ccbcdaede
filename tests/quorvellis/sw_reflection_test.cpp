#include "quorvellis/sw_reflection.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::quorvellis {
namespace {

TEST(SwReflection, MirrorRowsFollowTheRipple) {
  struct row_case {
    int y;
    std::uint32_t phase;
    int source;
  };
  const row_case cases[] = {
      {100, 0, 99}, {101, 0, 98}, {103, 0, 100}, {104, 0, 95},  // row 103 is the shifted one
      {103, 1, 96}, {104, 1, 99},                                // one call later it is row 104
      {104, 0xffffffff, 95}, {102, 0xffffffff, 101},             // the phase may wrap
  };
  for (const row_case& c : cases)
    EXPECT_EQ(reflection_source_row(c.y, 100, c.phase, 480), c.source) << c.y << " at phase " << c.phase;
}

TEST(SwReflection, SourceRowsAreKeptInsideThePlane) {
  EXPECT_EQ(reflection_source_row(0, 100, 0, 20), 19);
  EXPECT_EQ(reflection_source_row(19, -100, 0, 20), 0);
  EXPECT_EQ(reflection_source_row(5, 0x7fffffff, 0, 20), 19);
}

TEST(SwReflection, HalfTheSourceIsAddedPerChannelWithSaturation) {
  // Row 1 reflects row 0 (mirror row 1, phase 0); the third column of each
  // row lies outside the plane's width.
  std::vector<color> pixels{0xab102030, 0x00f0f0f0, 0x01010101, 0x00fe01ff, 0x00000000, 0x11111111};
  const sw_plane plane{pixels.data(), 3, {2, 2}};
  render_rippled_reflection(plane, {0, 1, 2, 2}, 1, 0);
  // 0xfe + 0x10 / 2 saturates at 0xff without carrying; the top byte stays.
  EXPECT_EQ(pixels[3], 0x00ff11ffu);
  EXPECT_EQ(pixels[4], 0x00787878u);
  EXPECT_EQ(pixels[5], 0x11111111u);
}

TEST(SwReflection, AnAreaOutsideThePlaneDrawsNothing) {
  std::vector<color> pixels(4, 0x00101010);
  const sw_plane plane{pixels.data(), 2, {2, 2}};
  render_rippled_reflection(plane, {2, -5, 10, 0}, 0, 0);
  render_rippled_reflection(plane, {-10, 2, 10, 10}, 0, 0);
  EXPECT_EQ(pixels, std::vector<color>(4, 0x00101010));
}

}  // namespace
}  // namespace corvane::quorvellis
