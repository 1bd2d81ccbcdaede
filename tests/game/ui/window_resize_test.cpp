// The software driver follows a window resized by the desktop.
#include <gtest/gtest.h>

#include "software_screen.hpp"
#include "game/ui/window_resize_scene.hpp"

namespace corvane::vantrel {
namespace {

using WindowResize = testing::SoftwareScreenTest;

TEST_F(WindowResize, TheSoftwareDriverKeepsTheGameScreenWholeAndCentred) {
  for (const testing::resize_case& c : testing::resize_cases) {
    SCOPED_TRACE(testing::resize_png_name("software", c));
    testing::check_resized_picture(*display, "software", c, testing::resize_png_name("software", c));
  }
}

}  // namespace
}  // namespace corvane::vantrel
