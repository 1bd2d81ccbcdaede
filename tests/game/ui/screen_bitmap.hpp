// Binds screen_context to a 640 x 480 bitmap for a test and unbinds both
// contexts afterwards, so the drawing helpers can be watched pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/ui/render_contexts.hpp"
#include "quorvellis/bitmap.hpp"

namespace corvane::vantrel::testing {

using pixel_set = std::set<std::pair<int, int>>;

class ScreenBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { screen_context = quorvellis::render_context(screen); }
  void TearDown() override {
    screen_context = quorvellis::render_context();
    window_context = quorvellis::render_context();
  }

  // The pixels no longer fully transparent.
  pixel_set drawn() const {
    pixel_set changed;
    for (int y = 0; y < screen.size().y; ++y)
      for (int x = 0; x < screen.size().x; ++x)
        if (screen.pixel(x, y) != quorvellis::transparent_color) changed.insert({x, y});
    return changed;
  }

  quorvellis::bitmap screen{640, 480};
};

}  // namespace corvane::vantrel::testing
