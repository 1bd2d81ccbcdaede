#include "game/ui/screen_fit.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace corvane::vantrel {

void PrintTo(const screen_fit& fit, std::ostream* out) {
  *out << "k " << fit.scale << ", left " << fit.left << ", top " << fit.top;
}

namespace {

struct fit_case {
  int width, height;
  screen_fit expected;
};

class ScreenFit : public ::testing::TestWithParam<fit_case> {};

TEST_P(ScreenFit, LargestWholeScaleCentred) {
  EXPECT_EQ(fit_game_screen(GetParam().width, GetParam().height), GetParam().expected)
      << GetParam().width << " x " << GetParam().height;
}

INSTANTIATE_TEST_SUITE_P(Areas, ScreenFit,
                         ::testing::Values(fit_case{1920, 1080, {2, 320, 60}}, fit_case{640, 480, {1, 0, 0}},
                                           fit_case{1366, 768, {1, 363, 144}}, fit_case{1280, 1024, {2, 0, 32}},
                                           fit_case{3840, 2160, {4, 640, 120}},
                                           // Smaller than the picture: scale 1,
                                           // centred and cropped, margins floored.
                                           fit_case{601, 401, {1, -20, -40}}, fit_case{639, 960, {1, -1, 240}}));

}  // namespace
}  // namespace corvane::vantrel
