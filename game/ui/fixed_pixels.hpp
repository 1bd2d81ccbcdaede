// The helpers' 24.8 fixed-point positions (256 = one pixel), in 64 bits so
// that corner sums and pixel-to-fixed products cannot overflow.
#pragma once

#include <cstdint>

namespace corvane::vantrel {

inline constexpr std::int64_t one_pixel = 256;

// Whole pixels, rounding down (an arithmetic shift, also for negatives).
inline int to_pixel(std::int64_t fixed) { return static_cast<int>(fixed >> 8); }

// The tile draws' pixels to 24.8: the low 24 bits shifted in unsigned
// arithmetic, so -1 gives -256 and larger values wrap.
inline int wrapped_fixed(int pixels) { return static_cast<int>((static_cast<std::uint32_t>(pixels) & 0xffffffu) << 8); }

}  // namespace corvane::vantrel
