// Screenshots for a person to look at: PNG files written into the build tree
// (CORVANE_BUILD_DIR, set by the test main) by headless tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "quorvellis/bitmap.hpp"
#include "util/image/png.hpp"

namespace corvane::testing {

// Opaque: the transparency byte is dropped.
inline void write_screenshot_png(const quorvellis::bitmap& shot, const std::string& name) {
  pixel_array pixels(0, 0, shot.size().x, shot.size().y);
  for (int y = 0; y < shot.size().y; ++y)
    for (int x = 0; x < shot.size().x; ++x) pixels(x, y) = shot.pixel(x, y) & 0x00ffffff;
  const char* dir = std::getenv("CORVANE_BUILD_DIR");
  std::ofstream(std::string(dir ? dir : ".") + "/" + name, std::ios::binary) << encode_png(pixels, image_properties());
}

}  // namespace corvane::testing
