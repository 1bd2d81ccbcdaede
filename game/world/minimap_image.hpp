// A map's minimap as the game draws it: the picture "minimaps/<map>.bmp" in
// a plain and a highlighted colouring, and the rooms' rectangles of it
// (listed in "minimaps/<map>.txt").
#pragma once

#include <string>
#include <vector>

#include "quorvellis/bitmap.hpp"

namespace corvane::vantrel {

// Both limits keep a map's minimap within the decoded-image limit however
// its files are made.
inline constexpr int max_minimap_rooms = 4096;
inline constexpr int max_minimap_side = 4096;  // pixels, either way

struct minimap_room {
  // The room's rectangle in the picture: its top-left corner and size.
  // 0 x 0 for a room that lies outside the picture.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct minimap_image {
  // In the room list's order: the index is the room number.
  std::vector<minimap_room> rooms;
  // The whole picture, coloured both ways once; each room draws its own
  // rectangle of one of them, so rooms cost nothing however many overlap.
  // Black is see-through; the rooms' floor (magenta or dark blue) is black
  // in `normal` and dark blue in `highlighted`; other colours stay.
  quorvellis::bitmap normal;
  quorvellis::bitmap highlighted;
  int width = 0;  // of the picture
  int height = 0;
};

// The rooms of a picture (a BMP file's bytes) and its room list: whitespace-
// separated decimal numbers, four per inclusive rectangle x0 y0 x1 y1, up
// to the first group that cannot be read whole. A picture SDL cannot read
// throws std::runtime_error with SDL's text; one wider or taller than
// max_minimap_side, or a list of more than max_minimap_rooms rooms, throws
// std::runtime_error before anything is made. A rectangle is clipped to the
// picture; one left with nothing keeps its room number as a 0 x 0 room and
// is logged. The name is the map's, for the log.
minimap_image decode_minimap_image(const std::string& name, const std::string& picture, const std::string& room_list);

// Both files of the map from resource_archive, decoded; a missing one
// throws the archive's file_not_found.
minimap_image load_minimap_image(const std::string& name);

// Whether name is a plain name whose picture and room list resource_archive
// holds: a minimap that can be drawn. A room name is checked where it
// enters the game, since a stored one is drawn every frame.
bool minimap_exists(const std::string& name);

}  // namespace corvane::vantrel
