// The display demo, run as its user would with each driver: the OpenGL
// driver's screenshot must show what the software driver's shows. Both
// screenshots and their difference stay in the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "opengl_fixture.hpp"
#include "picture_comparison.hpp"
#include "support/run_program.hpp"
#include "util/image/png.hpp"

namespace corvane::quorvellis {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's screenshot with `driver`, after checking that the driver it
// asked for is the one that drew.
pixel_array demo_picture(const std::string& driver, const std::string& png) {
  const std::string output = testing::build_tree_file("display_demo_" + driver + ".txt");
  const int status = corvane::testing::run_program({DISPLAY_DEMO_PROGRAM, testing::build_tree_file(png), driver},
                                                   "/dev/null", output);
  const std::string printed = slurp(output);
  EXPECT_EQ(status, 0) << printed;
  EXPECT_NE(printed.find("Opened the \"" + driver + "\" driver."), std::string::npos) << printed;
  return status == 0 ? decode_png(slurp(testing::build_tree_file(png))) : pixel_array();
}

TEST(DisplayDemo, TheOpenglPictureMatchesTheSoftwareOne) {
  {
    const testing::opened_driver probe("opengl2", testing::window_settings(64, 64));
    if (!probe.driver) {
      if (testing::running_in_ci()) FAIL() << probe.failure;
      GTEST_SKIP() << probe.failure;
    }
  }
  // SDL's X11 video leaves libdbus's session connection behind at exit.
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  const pixel_array gl = demo_picture("opengl2", "display_demo.png");
  const pixel_array sw = demo_picture("software", "display_demo_software.png");
  ASSERT_EQ(gl.width(), 640);
  ASSERT_EQ(gl.height(), 480);
  ASSERT_EQ(sw.width(), 640);
  ASSERT_EQ(sw.height(), 480);

  testing::tolerance_map tolerances(640, 480, testing::light_mixed);
  // Below the frame only the software driver draws the reflection.
  tolerances.set({0, 362, 640, 480}, testing::masked);
  // The demo's untextured diamond: the rasterizers differ along its edges.
  tolerances.mask_edges({{{120 << 16, 240 << 16, 0, 0},
                          {180 << 16, 290 << 16, 0, 0},
                          {120 << 16, 340 << 16, 0, 0},
                          {60 << 16, 290 << 16, 0, 0}}});
  const testing::comparison result = testing::compare_pictures(gl, sw, tolerances, "display_demo_difference.png");
  EXPECT_EQ(result.failures, 0) << "first:" << result.first;
}

}  // namespace
}  // namespace corvane::quorvellis
