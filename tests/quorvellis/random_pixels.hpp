// Seeded random pixels for the rasterizer tests: premultiplied colours that
// favour the values where the operations branch, light values that always
// include no light and white light, and now and then an unpremultiplied
// colour.
#pragma once

#include <cstdint>
#include <random>

#include "quorvellis/color_transform.hpp"

namespace corvane::quorvellis::testing {

class random_pixels {
 public:
  explicit random_pixels(std::uint32_t seed) : engine_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  unsigned byte() { return static_cast<unsigned>(below(256)); }

  color colour() {
    switch (below(10)) {
      case 0: return 0xff000000;
      case 1: return 0x00ffffff;
      case 2: return engine_();  // not premultiplied
      default: break;
    }
    const unsigned t = below(3) == 0 ? 0 : below(3) == 0 ? 255 : byte();
    const auto c = [&] { return static_cast<unsigned>(below(256 - static_cast<int>(t))); };
    const unsigned r = c(), g = c(), b = c();
    return color{t} << 24 | r << 16 | g << 8 | b;
  }

  color light() {
    switch (below(4)) {
      case 0: return 0;
      case 1: return 0x00ffffff;
      default: return engine_() & 0x00ffffff;
    }
  }

  color_transform transform() {
    switch (below(4)) {
      case 0: return color_transform();
      case 1: {
        color_transform zero;
        zero.bytes.fill(0);
        return zero;
      }
      default: {
        const color multiply = engine_();
        const color grey = below(2) ? 0 : engine_();
        const color add = below(2) ? 0 : engine_();
        return color_transform(multiply, grey, add);
      }
    }
  }

  std::uint8_t alpha() { return static_cast<std::uint8_t>(below(3) == 0 ? 255 : byte()); }

 private:
  std::mt19937 engine_;
};

}  // namespace corvane::quorvellis::testing
