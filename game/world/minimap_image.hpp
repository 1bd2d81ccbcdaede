// A map's minimap as the game draws it: per room rectangle of the picture
// "minimaps/<map>.bmp" (listed in "minimaps/<map>.txt"), a plain and a
// highlighted bitmap of that part.
#pragma once

#include <string>
#include <vector>

#include "quorvellis/bitmap.hpp"

namespace corvane::vantrel {

struct minimap_room {
  // Both the rectangle's size. Black is see-through; the room's floor
  // (magenta or dark blue) is black in `normal` and dark blue in
  // `highlighted`; other colours stay.
  quorvellis::bitmap normal;
  quorvellis::bitmap highlighted;
  // The rectangle's top-left corner in the picture.
  int x = 0;
  int y = 0;
};

struct minimap_image {
  // In the room list's order: the index is the room number.
  std::vector<minimap_room> rooms;
  int width = 0;  // of the picture
  int height = 0;
};

// Reads both files from resource_archive. A missing file throws the
// archive's file_not_found, a picture SDL cannot read std::runtime_error
// with SDL's text. The room list is whitespace-separated decimal numbers,
// four per inclusive rectangle x0 y0 x1 y1; it ends at the first group that
// cannot be read whole. A rectangle is clipped to the picture; one left
// with nothing keeps its room number, gets empty bitmaps and is logged.
minimap_image load_minimap_image(const std::string& name);

}  // namespace corvane::vantrel
