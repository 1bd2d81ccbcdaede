#include "game/ui/screen_fit.hpp"

#include <algorithm>

namespace corvane::vantrel {

namespace {

int floor_half(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

}  // namespace

screen_fit fit_game_screen(int width, int height) {
  const int scale = std::max(1, std::min(width / game_screen_width, height / game_screen_height));
  return {scale, floor_half(width - game_screen_width * scale), floor_half(height - game_screen_height * scale)};
}

}  // namespace corvane::vantrel
