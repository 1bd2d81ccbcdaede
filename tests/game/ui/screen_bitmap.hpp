// Binds screen_context to a 640 x 480 bitmap for a test and unbinds both
// contexts afterwards, so the drawing helpers can be watched pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "quorvellis/bitmap.hpp"
#include "support/bound_screen.hpp"

namespace corvane::vantrel::testing {

using pixel_set = std::set<std::pair<int, int>>;

class ScreenBitmapTest : public ::testing::Test {
 protected:
  // The pixels no longer fully transparent.
  pixel_set drawn() const {
    pixel_set changed;
    for (int y = 0; y < screen.size().y; ++y)
      for (int x = 0; x < screen.size().x; ++x)
        if (screen.pixel(x, y) != quorvellis::transparent_color) changed.insert({x, y});
    return changed;
  }

  bound_screen screen;
};

}  // namespace corvane::vantrel::testing
