// Where the 640 x 480 game screen sits in a drawing area of any size.
#pragma once

namespace corvane::vantrel {

inline constexpr int game_screen_width = 640;
inline constexpr int game_screen_height = 480;

struct screen_fit {
  // Window pixels per game-screen pixel: the largest whole number that fits,
  // or in an area smaller than the picture the fraction that fits it whole.
  float scale;
  // The picture's top-left corner in the area and its size there.
  int left;
  int top;
  int width;
  int height;

  friend bool operator==(const screen_fit&, const screen_fit&) = default;
};

// The largest whole scale that fits, or below 640 x 480 the picture scaled
// down to fit; centred with the margins rounded down. An area without
// pixels gets scale 1, centred.
screen_fit fit_game_screen(int width, int height);

}  // namespace corvane::vantrel
