#include "game/ui/screen_fit.hpp"

#include <algorithm>
#include <cstdint>

namespace corvane::vantrel {

namespace {

int floor_half(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

screen_fit centred(float scale, int width, int height, int picture_width, int picture_height) {
  return {scale, floor_half(width - picture_width), floor_half(height - picture_height), picture_width, picture_height};
}

// `length` * `numerator` / `denominator`, rounded to the nearest.
int scaled(int length, int numerator, int denominator) {
  return static_cast<int>((std::int64_t{length} * numerator + denominator / 2) / denominator);
}

}  // namespace

screen_fit fit_game_screen(int width, int height) {
  const int whole = std::min(width / game_screen_width, height / game_screen_height);
  if (whole >= 1 || width < 1 || height < 1) {
    const int scale = std::max(whole, 1);
    return centred(static_cast<float>(scale), width, height, game_screen_width * scale, game_screen_height * scale);
  }
  // Smaller than the picture: the side that is shorter in proportion fills
  // the area, the other is letterboxed.
  if (std::int64_t{width} * game_screen_height <= std::int64_t{height} * game_screen_width)
    return centred(static_cast<float>(width) / game_screen_width, width, height, width,
                   scaled(width, game_screen_height, game_screen_width));
  return centred(static_cast<float>(height) / game_screen_height, width, height,
                 scaled(height, game_screen_width, game_screen_height), height);
}

}  // namespace corvane::vantrel
