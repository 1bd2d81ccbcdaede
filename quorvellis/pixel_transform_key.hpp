// The key of a bitmap's cache of transformed colour planes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "quorvellis/color_transform.hpp"

namespace corvane::quorvellis {

struct pixel_transform_key {
  color_transform transform;
  std::uint8_t alpha = 255;
  bool flip_x = false;
  bool flip_y = false;
  bool rotate = false;
  // 1 in every key made; they take part in equality and hashing only.
  std::array<std::int32_t, 4> unit_factors{1, 1, 1, 1};

  friend bool operator==(const pixel_transform_key&, const pixel_transform_key&) = default;
};

std::size_t hash_value(const pixel_transform_key& key);

}  // namespace corvane::quorvellis
