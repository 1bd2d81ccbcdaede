// The eight directions of the world, clockwise from up; y grows downwards.
#pragma once

namespace corvane::vantrel::direction {

inline constexpr int up = 0;
inline constexpr int up_right = 1;
inline constexpr int right = 2;
inline constexpr int down_right = 3;
inline constexpr int down = 4;
inline constexpr int down_left = 5;
inline constexpr int left = 6;
inline constexpr int up_left = 7;

// The unit step of each direction.
inline constexpr int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr int opposite(int d) { return d ^ 4; }

}  // namespace corvane::vantrel::direction
