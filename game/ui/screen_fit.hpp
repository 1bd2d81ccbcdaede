// Where the 640 x 480 game screen sits in a drawing area of any size.
#pragma once

namespace corvane::vantrel {

inline constexpr int game_screen_width = 640;
inline constexpr int game_screen_height = 480;

struct screen_fit {
  // Whole window pixels per game-screen pixel; at least 1.
  int scale;
  // The picture's top-left corner in the area; negative when the area is
  // smaller than the picture, which is then centred and cropped.
  int left;
  int top;

  friend bool operator==(const screen_fit&, const screen_fit&) = default;
};

// The largest whole scale that fits (1 below 640 x 480, where 0 would show
// nothing), centred with the margins rounded down.
screen_fit fit_game_screen(int width, int height);

}  // namespace corvane::vantrel
