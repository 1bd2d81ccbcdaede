/*
 * Builds, applies and joins recolouring matrices held as bytes, where a weight of 255 stands for
 * one. Each output channel is a weighted sum of the input channels divided by 255, plus an added
 * amount, and is capped at 255 only when stored. compose multiplies two matrices into one, so
 * append can gather several steps for a single apply.
 */
#include "quorvellis/color_transform.hpp"

#include <algorithm>

#include <boost/functional/hash.hpp>

namespace corvane::quorvellis {

namespace {

std::uint8_t saturate(unsigned value) { return static_cast<std::uint8_t>(std::min(value, 255u)); }

unsigned channel(color c, int index) { return (c >> (16 - 8 * index)) & 0xff; }

}  // namespace

color_transform::color_transform() : bytes{255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0} {}

color_transform::color_transform(color multiply, color grey, color add) : bytes{} {
  for (int row = 0; row < 3; ++row) {
    // The grey level is 0.3 R + 0.6 G + 0.1 B with truncated weights, so a
    // grey byte of 255 weighs 76, 153 and 25.
    const unsigned g = channel(grey, row);
    const unsigned grey_weights[3] = {30 * g / 100, 60 * g / 100, g / 10};
    // The multiply channel joins the diagonal only: a red of 200 with a grey of 255 gives 76 +
    // 200, capped at 255.
    for (int input = 0; input < 3; ++input)
      bytes[row * 4 + input] = saturate(grey_weights[input] + (input == row ? channel(multiply, row) : 0));
    bytes[row * 4 + 3] = static_cast<std::uint8_t>(channel(add, row));
  }
}

color color_transform::apply(color c) const {
  color result = c & 0xff000000;
  for (int row = 0; row < 3; ++row) {
    unsigned sum = 0;
    for (int input = 0; input < 3; ++input) sum += unsigned{weight(row, input)} * channel(c, input);
    result |= color{saturate(added(row) + sum / 255)} << (16 - 8 * row);
  }
  return result;
}

color_transform color_transform::compose(const color_transform& first, const color_transform& second) {
  color_transform result;
  for (int row = 0; row < 3; ++row) {
    // Column 3 carries the added amounts through the same product; second's
    // own added amount comes on top.
    for (int column = 0; column < 4; ++column) {
      unsigned sum = 0;
      // second's row meets first's column because second works on first's output: two weights of
      // 128 give 16384 / 255, truncated to 64.
      for (int k = 0; k < 3; ++k) sum += unsigned{second.weight(row, k)} * first.bytes[k * 4 + column];
      const unsigned own = column == 3 ? second.added(row) : 0;
      result.bytes[row * 4 + column] = saturate(sum / 255 + own);
    }
  }
  return result;
}

// The product is built apart and then assigned, so `next` may be this transform itself.
void color_transform::append(const color_transform& next) { *this = compose(*this, next); }

std::size_t hash_value(const color_transform& transform) {
  std::size_t seed = 0;
  for (std::uint8_t byte : transform.bytes) boost::hash_combine(seed, byte);
  return seed;
}

}  // namespace corvane::quorvellis
