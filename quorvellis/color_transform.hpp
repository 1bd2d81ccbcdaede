// Colours and the colour transform that recolours what is drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace corvane::quorvellis {

// 0xTTRRGGBB: TT is the transparency (0 opaque, 0xff fully transparent) and
// the channels are premultiplied, so each is at most 255 - TT.
using color = std::uint32_t;

inline constexpr color transparent_color = 0xff000000;

// Three rows of four bytes, one row per output channel (red, green, blue):
// the weights of input red, green and blue and an amount added in proportion
// to the opacity, all in units of 1/255. Default: the identity.
class color_transform {
 public:
  color_transform();
  // Game code builds one transform per draw from a multiply, a grey and an
  // add colour; their transparency bytes are ignored. Weights saturate at 255.
  color_transform(color multiply, color grey, color add);

  std::uint8_t weight(int row, int input) const { return bytes[row * 4 + input]; }
  std::uint8_t added(int row) const { return bytes[row * 4 + 3]; }

  // Recolours an opaque colour: the added amount is not scaled by the
  // opacity here, and the transparency byte passes through. Channels
  // saturate at 255.
  color apply(color c) const;

  // Applies `first`, then `second`. Bytes saturate at 255.
  static color_transform compose(const color_transform& first, const color_transform& second);
  // This transform first, then `next`.
  void append(const color_transform& next);

  friend bool operator==(const color_transform&, const color_transform&) = default;

  // Row by row, each row's three weights then its added amount.
  std::array<std::uint8_t, 12> bytes;
};

// The twelve bytes in order through boost::hash_combine from seed 0.
std::size_t hash_value(const color_transform& transform);

}  // namespace corvane::quorvellis
