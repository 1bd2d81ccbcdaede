#include <gtest/gtest.h>

#include <SDL.h>

#include <new>
#include <stdexcept>
#include <string>

#include <boost/exception/get_error_info.hpp>

#include "quorvellis/bitmap.hpp"

namespace corvane::quorvellis {
namespace {

// A 32-bit ARGB surface with the given pixels in rows of `width`.
SDL_Surface* argb_surface(int width, int height, std::initializer_list<std::uint32_t> pixels) {
  SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
  auto it = pixels.begin();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] = *it++;
  return surface;
}

TEST(BitmapFromSurface, AlphaBecomesTransparency) {
  const bitmap b(argb_surface(3, 1, {0xff102030, 0x00000000, 0x80404040}), false);
  EXPECT_EQ(b.size(), (vector2<int>{3, 1}));
  EXPECT_EQ(b.pixel(0, 0), 0x00102030u);
  EXPECT_EQ(b.pixel(1, 0), 0xff000000u);
  EXPECT_EQ(b.pixel(2, 0), 0x7f404040u);
  EXPECT_FALSE(b.data()->analysed());
}

TEST(BitmapFromSurface, OpaqueImportIgnoresAlpha) {
  const bitmap b(argb_surface(2, 2, {0x00ffffff, 0x12345678, 0xff000000, 0x80000000}), true);
  EXPECT_EQ(b.pixel(0, 0), 0x00ffffffu);
  EXPECT_EQ(b.pixel(1, 0), 0x00345678u);
  EXPECT_EQ(b.pixel(0, 1), 0x00000000u);
  EXPECT_TRUE(b.is_opaque());
}

TEST(BitmapFromSurface, ConvertsOtherFormatsThroughABlit) {
  // 24-bit RGB, with a pitch that is not four times the width.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(rgb, nullptr);
  SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0x11, 0x22, 0x33));
  const bitmap b(rgb, false);
  EXPECT_EQ(b.size(), (vector2<int>{3, 2}));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.pixel(x, y), 0x00112233u) << x << ", " << y;
}

TEST(BitmapFromSurface, NullSurfaceIsRefused) {
  EXPECT_THROW(bitmap(static_cast<SDL_Surface*>(nullptr), false), std::invalid_argument);
}

TEST(BitmapFromSurface, FailedConversionSurfaceThrowsBadAllocAndFreesTheSurface) {
  // A surface over borrowed pixels too wide for a 32-bit conversion (its
  // pitch would not fit): SDL refuses the conversion surface. The leak
  // checker would report the given surface if it were not freed.
  static std::uint8_t row[1];
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormatFrom(row, 0x20000000, 1, 8, 0x20000000, SDL_PIXELFORMAT_INDEX8);
  ASSERT_NE(wide, nullptr);
  try {
    bitmap b(wide, false);
    FAIL() << "expected std::bad_alloc";
  } catch (const std::bad_alloc& e) {
    const auto* function = boost::get_error_info<boost::throw_function>(e);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(std::string(*function), "corvane::quorvellis::bitmap::bitmap(SDL_Surface*, bool)");
  }
}

}  // namespace
}  // namespace corvane::quorvellis
