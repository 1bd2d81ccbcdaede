// One FreeType face loaded from a font file held in memory, with the metrics
// of one pixel size at a time, glyph advances and rendered glyph coverage.
// All faces share one FreeType library, started with the first face and shut
// down with the last. For one thread: two faces must not be made or
// destroyed at the same time.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "util/geometry.hpp"
#include "util/image/multi_array.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace corvane {

// Every failure is a std::runtime_error: "Unable to load freetype library",
// "Unable to load font", "Unable to set font size", "Unable to load glyph".
class freetype_face {
 public:
  // The face of index 0 of the file.
  explicit freetype_face(const std::string& font_file);
  freetype_face(const freetype_face&) = delete;
  freetype_face& operator=(const freetype_face&) = delete;
  ~freetype_face();

  // Recomputes the metrics when the size changes; a failure leaves the last
  // size and its metrics in place.
  void set_size(int pixel_size);
  int ascent(int pixel_size);
  // Positive below the baseline.
  int descent(int pixel_size);
  int line_height(int pixel_size);

  // Loads the glyph of the character code (through the face's default
  // character map) into the face's glyph slot.
  void load_glyph(int pixel_size, unsigned int code);
  int advance(int pixel_size, unsigned int code);
  // The glyph's 8-bit coverage, positioned relative to the pen on the
  // baseline with y growing downwards; an empty array over (0, 0, 0, 0) for a
  // glyph with no pixels, or one wider or taller than 4 ems and 16 pixels.
  byte_array render_glyph(int pixel_size, unsigned int code);
  int_rect glyph_rect(int pixel_size, unsigned int code);

 private:
  // Keeps the shared library alive while the face exists.
  boost::shared_ptr<FT_LibraryRec_*> library;
  // FreeType reads the file from this copy for the face's whole life.
  std::string data;
  FT_FaceRec_* face = nullptr;
  // The size last set, 0 until one is; the metrics are for it.
  int size = 0;
  int ascent_ = 0;
  int descent_ = 0;
  int line_height_ = 0;
};

}  // namespace corvane
