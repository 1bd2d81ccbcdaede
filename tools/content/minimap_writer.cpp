/*
 * Paints rooms into a picture and writes their corners in the same order, so that line n of the
 * list, from 0, belongs to room n. minimap_from_text turns the text into rectangles, testing them
 * while it can still name the line, and passes them to write_minimap. That function tests the
 * rectangles again, since it can be called directly, and adds the limits on picture size, room
 * count and wall colour.
 */
#include "tools/content/minimap_writer.hpp"

#include <stdexcept>

#include "tools/content/description_text.hpp"
#include "util/image/bmp.hpp"

namespace corvane::content {

minimap_files write_minimap(int width, int height, const std::vector<minimap_room_rect>& rooms) {
  if (width < 1 || height < 1 || width > 4096 || height > 4096)
    throw std::invalid_argument("minimap size outside 1..4096");
  if (rooms.size() > 32) throw std::invalid_argument("more than 32 minimap rooms");
  constexpr std::uint32_t floor = 0xff00ff;
  pixel_array picture(0, 0, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture(x, y) = 0;
  std::string list;
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const minimap_room_rect& r = rooms[i];
    if (r.x1 < r.x0 || r.y1 < r.y0)
      throw std::invalid_argument("minimap room " + std::to_string(i) + " is inverted");
    if (r.x0 < 0 || r.y0 < 0 || r.x1 >= width || r.y1 >= height)
      throw std::invalid_argument("minimap room " + std::to_string(i) + " lies outside the picture");
    // Only the low 24 bits are compared and drawn. A wall of 0xff00ff could not be told from the
    // floor, nor a wall of 0 from the empty background.
    if ((r.wall & 0xffffff) == 0 || (r.wall & 0xffffff) == floor || (r.wall & 0xffffff) == 0x000080)
      throw std::invalid_argument("minimap wall colour would read as floor or nothing");
    // Rooms are painted in list order, so where two overlap, the later one covers the earlier.
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) {
        // Corners are inclusive and walls take one pixel on each side, so a room needs three
        // pixels each way to show any floor: x from 4 to 5 is all wall.
        const bool edge = x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1;
        picture(x, y) = edge ? r.wall & 0xffffff : floor;
      }
    list += std::to_string(r.x0) + " " + std::to_string(r.y0) + " " + std::to_string(r.x1) + " " +
            std::to_string(r.y1) + "\n";
  }
  return {encode_bmp(picture), list};
}

minimap_files minimap_from_text(const std::string& text) {
  int width = 0, height = 0;
  std::vector<minimap_room_rect> rooms;
  for (const description_line& line : description_lines(text)) {
    if (line.words.empty()) continue;
    const std::string& key = line.words[0];
    // A width of 0 means that no size has been read yet. The test below keeps it above 0 from then
    // on, so a second size line falls through to the unknown entry error, and a room is accepted
    // only once there is a picture to test it against.
    if (key == "size" && width == 0) {
      expect_words(line, 3, 3);
      width = int_word(line, line.words[1]);
      height = int_word(line, line.words[2]);
      if (width < 1 || height < 1) throw_line_error(line, "minimap size below 1");
    } else if (key == "room" && width > 0) {
      expect_words(line, 5, 6);
      minimap_room_rect r{int_word(line, line.words[1]), int_word(line, line.words[2]),
                          int_word(line, line.words[3]), int_word(line, line.words[4])};
      // colour_word returns the transparency in the top byte, which the mask drops, but its
      // premultiplying stays: 0x80ff0000 gives a wall of 0x800000, while an opaque colour is
      // unchanged.
      if (line.words.size() == 6) r.wall = colour_word(line, line.words[5]) & 0xffffff;
      if (r.x1 < r.x0 || r.y1 < r.y0) throw_line_error(line, "inverted room rectangle");
      if (r.x0 < 0 || r.y0 < 0 || r.x1 >= width || r.y1 >= height) throw_line_error(line, "room outside the picture");
      rooms.push_back(r);
    } else {
      throw_line_error(line, width == 0 ? "the list must start with 'size WIDTH HEIGHT'" : "unknown entry '" + key + "'");
    }
  }
  if (width == 0) throw std::invalid_argument("the minimap has no size");
  return write_minimap(width, height, rooms);
}

}  // namespace corvane::content
