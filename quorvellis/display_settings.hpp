// The window and its picture: the logical picture size and its range, the
// window size, the integer pixel scale, the margins that centre the scaled
// picture, the driver to open, the window state and the title.
#pragma once

#include <cstdint>
#include <string>

#include "quorvellis/geometry.hpp"

namespace corvane::quorvellis {

// In minimum_size, size and maximum_size: no limit.
inline constexpr int unlimited_size = 65535;

class display_settings {
 public:
  // A fixed size, scale 1, driver "opengl2", windowed.
  display_settings(int width, int height);
  explicit display_settings(vector2<int> size);

  vector2<int> size() const { return size_; }
  vector2<int> minimum_size() const { return minimum_size_; }
  vector2<int> maximum_size() const { return maximum_size_; }

  // A fixed, non-resizable size.
  void set_size(int width, int height);
  // The window was resized: the picture follows at the same scale.
  void resize(int width, int height);
  // A size or a maximum of (0, 0) means no limit.
  void set_size_limits(vector2<int> minimum, vector2<int> size, vector2<int> maximum);
  void set_resizable(bool resizable);
  // False exactly when the three sizes are equal.
  bool is_resizable() const;
  // Centres the picture in `extra_width` x `extra_height` spare window pixels.
  void set_margins(std::uint32_t extra_width, std::uint32_t extra_height);

  // Fits the settings to the desktop: in full screen the window is the
  // desktop and the picture takes the largest integer zoom that fits; in a
  // window the scale drops until the minimum size fits. A scale or a size
  // below 1 (from a settings file the player edits) is taken as 1.
  void calibrate(vector2<int> desktop);

  // Window pixels; the picture pixel x lands at window pixel
  // x * scale - margins.x0.
  vector2<int> window_size;
  // x0 left and y0 top are 0 or negative, x1 right and y1 bottom 0 or
  // positive.
  rect<int> margins;
  // Window pixels per picture pixel along each axis; at least 1.
  std::uint32_t scale = 1;
  std::string driver = "opengl2";
  bool full_screen = false;
  // The window is created maximized.
  bool maximized = false;
  std::string title;

 private:
  void calibrate_full_screen(vector2<int> desktop);
  void calibrate_windowed(vector2<int> desktop);

  // The logical picture size: the display's size as a render target.
  vector2<int> size_;
  vector2<int> minimum_size_;
  vector2<int> maximum_size_;
};

}  // namespace corvane::quorvellis
