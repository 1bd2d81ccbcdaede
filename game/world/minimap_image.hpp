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

// The rooms of a picture (a BMP file's bytes) and its room list: whitespace-
// separated decimal numbers, four per inclusive rectangle x0 y0 x1 y1, up
// to the first group that cannot be read whole. A picture SDL cannot read
// throws std::runtime_error with SDL's text. A rectangle is clipped to the
// picture; one left with nothing keeps its room number, gets empty bitmaps
// and is logged. The name is the map's, for the log.
minimap_image decode_minimap_image(const std::string& name, const std::string& picture, const std::string& room_list);

// Both files of the map from resource_archive, decoded; a missing one
// throws the archive's file_not_found.
minimap_image load_minimap_image(const std::string& name);

}  // namespace corvane::vantrel
