// Minimaps from room rectangles, decoded by the game's minimap loader.
#include "tools/content/minimap_writer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "refused_inputs.hpp"

#include "game/world/minimap_image.hpp"
#include "support/log_capture.hpp"

namespace corvane::content {
namespace {

TEST(MinimapWriter, RoomsDecodeToTheGamesPixelTable) {
  const minimap_files files = minimap_from_text("size 20 10\nroom 0 0 9 9\nroom 10 2 19 7 0x00ff00\n");
  // The reader's list holds corners alone. The second room's colour is dropped here and survives
  // only in the picture.
  EXPECT_EQ(files.room_list, "0 0 9 9\n10 2 19 7\n");
  // The capture has to exist before the decoding starts, so that what the loader logs about the
  // picture or the list is caught.
  corvane::testing::log_capture log;
  const vantrel::minimap_image image = vantrel::decode_minimap_image("rooms", files.bmp, files.room_list);
  EXPECT_EQ(log.lines_from(4), std::vector<std::string>{});
  EXPECT_EQ(image.width, 20);
  EXPECT_EQ(image.height, 10);
  ASSERT_EQ(image.rooms.size(), 2u);
  // The first room gives no colour, so its wall has the default grey.
  EXPECT_EQ(image.normal.pixel(0, 0), 0x00c0c0c0u);  // wall
  EXPECT_EQ(image.normal.pixel(4, 4), 0x00000000u);  // floor: black, dark blue when current
  EXPECT_EQ(image.highlighted.pixel(4, 4), 0x00000080u);
  // Both corners belong to the room, so the width is 19 - 10 + 1 = 10 and the height 7 - 2 + 1 =
  // 6.
  const vantrel::minimap_room& second = image.rooms[1];
  EXPECT_EQ(second.x, 10);
  EXPECT_EQ(second.y, 2);
  EXPECT_EQ(second.width, 10);
  EXPECT_EQ(second.height, 6);
  // (19, 7) is the room's last corner and so wall in its own colour, while (11, 3) lies one pixel
  // inside the first corner and so is floor.
  EXPECT_EQ(image.normal.pixel(19, 7), 0x0000ff00u);
  EXPECT_EQ(image.highlighted.pixel(11, 3), 0x00000080u);
}

TEST(MinimapWriter, RefusesRectanglesTheReaderWouldMisread) {
  // A 4 x 4 picture has coordinates 0 to 3, so a corner at 4 is already outside.
  testing::expect_refused(
      {
          {"room 0 0 1 1\n", "line 1: the list must start with 'size WIDTH HEIGHT'"},
          {"size 4 4\nroom 2 0 1 3\n", "line 2: inverted room rectangle"},
          {"size 4 4\nroom 0 0 4 3\n", "line 2: room outside the picture"},
          {"size 4 4\nroom -1 0 2 3\n", "line 2: room outside the picture"},
          {"size 4 4\nroom 0 0 3 3 0xff00ff\n", "minimap wall colour would read as floor or nothing"},
          {"size 0 4\n", "line 1: minimap size below 1"},
          {"", "the minimap has no size"},
      },
      [](const char* text) { minimap_from_text(text); });
  // Each rectangle fits the picture and is the right way round, so the refusal is of the list as a
  // whole, with its 33 rooms.
  EXPECT_THROW(write_minimap(10, 10, std::vector<minimap_room_rect>(33, {0, 0, 1, 1})), std::invalid_argument);
}

}  // namespace
}  // namespace corvane::content
