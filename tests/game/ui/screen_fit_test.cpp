/*
 * Checks how an area of a given size is turned into the scale, margins and size at which a 640 x
 * 480 picture is placed in it. Rows pair an area with the whole expected result.
 */
#include "game/ui/screen_fit.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace corvane::vantrel {

// gtest finds this through the namespace of its argument, so it has to stay outside the unnamed
// namespace below.
void PrintTo(const screen_fit& fit, std::ostream* out) {
  *out << "k " << fit.scale << ", left " << fit.left << ", top " << fit.top << ", " << fit.width << " x "
       << fit.height;
}

namespace {

struct fit_case {
  int width, height;
  screen_fit expected;
};

class ScreenFit : public ::testing::TestWithParam<fit_case> {};

TEST_P(ScreenFit, LargestWholeScaleOrTheWholePictureScaledDownCentred) {
  EXPECT_EQ(fit_game_screen(GetParam().width, GetParam().height), GetParam().expected)
      << GetParam().width << " x " << GetParam().height;
}

// For 601 x 401 the height is the tighter side: 640 * 401 / 480 is 534.7, rounded to 535, and the
// left margin is (601 - 535) / 2 = 33. For 639 x 960 the top margin of 240.5 becomes 240.
INSTANTIATE_TEST_SUITE_P(
    Areas, ScreenFit,
    ::testing::Values(fit_case{1920, 1080, {2, 320, 60, 1280, 960}}, fit_case{640, 480, {1, 0, 0, 640, 480}},
                      fit_case{1366, 768, {1, 363, 144, 640, 480}}, fit_case{1280, 1024, {2, 0, 32, 1280, 960}},
                      fit_case{3840, 2160, {4, 640, 120, 2560, 1920}}, fit_case{800, 500, {1, 80, 10, 640, 480}},
                      // Smaller than the picture: scaled down whole, the
                      // shorter side in proportion filled, the other
                      // letterboxed, margins floored.
                      fit_case{400, 300, {0.625f, 0, 0, 400, 300}},
                      fit_case{601, 401, {401.0f / 480, 33, 0, 535, 401}},
                      fit_case{639, 960, {639.0f / 640, 0, 240, 639, 479}},
                      fit_case{320, 480, {0.5f, 0, 120, 320, 240}},
                      // No pixels (a minimised window): scale 1, centred.
                      fit_case{0, 0, {1, -320, -240, 640, 480}}));

}  // namespace
}  // namespace corvane::vantrel
