// The minimap: what "set_room" records, the state in the game-state stream,
// the pictures' rooms as loaded, and the corner of the screen it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/screen_bitmap.hpp"
#include "game/world/minimap_image.hpp"
#include "game/world/minimap_state.hpp"
#include "support/log_capture.hpp"
#include "support/memory_bound.hpp"
#include "support/screenshot_png.hpp"
#include "support/temp_folder.hpp"
#include "support/unused_name.hpp"
#include "util/exception.hpp"
#include "util/image/bmp.hpp"

namespace corvane::vantrel {
namespace {

using quorvellis::color;

// The two floor colours a picture may use. They are matched exactly, so 0x000081 counts as an
// ordinary colour.
constexpr color magenta = 0xff00ff;
constexpr color dark_blue = 0x000080;

TEST(MinimapSetRoom, RecordsVisitsPerMapName) {
  minimap_state s;
  // A negative room becomes the current one but marks no visit.
  s.set_room("m", -1);
  EXPECT_EQ(s.current_map, "m");
  EXPECT_EQ(s.current_room, -1);
  EXPECT_TRUE(s.visited.empty());
  s.set_room("m", 33);
  s.set_room("m", 4);
  s.set_room("other", 31);
  // A room sets bit room % 32 of its map's mask. Room 33 gives 0x02 and room 4 gives 0x10,
  // together 0x12, and room 31 gives the top bit.
  EXPECT_EQ(s.visited, (std::map<std::string, std::uint32_t>{{"m", 0x12}, {"other", 0x80000000}}));
  // An empty map name is kept as current but gets no entry among the visits, so the size stays 2.
  s.set_room("", 3);
  EXPECT_EQ(s.current_map, "");
  EXPECT_EQ(s.current_room, 3);
  EXPECT_EQ(s.visited.size(), 2u);
  // Nothing to draw, so nothing is loaded.
  EXPECT_NO_THROW(s.draw());
}

// Returns all that a serializer puts out for `write`, its header included. A callback that writes
// nothing therefore yields the header alone.
std::string stream_of(const std::function<void(serializer&)>& write) {
  std::string stream;
  serializer out(stream, "savegame");
  write(out);
  return stream;
}

TEST(MinimapStream, HoldsTheVisitsInKeyOrderThenTheCurrentRoom) {
  minimap_state s;
  s.set_room("m1", 31);
  const std::string header = stream_of([](serializer&) {});
  const std::string stream = stream_of([&](serializer& out) { write_minimap_state(out, s); });
  // One entry: name length 2, "m1", then the mask 1 << 31 in groups of seven bits, lowest first.
  // Four groups are zero with the continue bit set, and the fifth is 8, as 8 << 28 is 1 << 31. The
  // current map and room 31 (0x1f) follow.
  EXPECT_EQ(stream.substr(header.size()), std::string("\x01\x02m1\x80\x80\x80\x80\x08\x02m1\x1f", 13));

  minimap_state read;
  // Reading has to replace what the state held, so this visit must be gone afterwards.
  read.set_room("stale", 2);
  deserializer in(stream, "savegame");
  read_minimap_state(in, read);
  EXPECT_EQ(read.visited, s.visited);
  EXPECT_EQ(read.current_map, "m1");
  EXPECT_EQ(read.current_room, 31);
}

TEST(MinimapStream, ARepeatedNameKeepsItsFirstEntry) {
  const std::string stream = stream_of([](serializer& out) {
    // "b" comes with mask 1 and again with 4. The later one is read, to keep the stream in step,
    // but not stored.
    out.write_uint(3).write_string("b").write_uint(1).write_string("a").write_uint(2).write_string("b").write_uint(4);
    out.write_string("").write_int(-1);
  });
  minimap_state read;
  deserializer in(stream, "savegame");
  read_minimap_state(in, read);
  EXPECT_EQ(read.visited, (std::map<std::string, std::uint32_t>{{"a", 2}, {"b", 1}}));
  EXPECT_EQ(read.current_room, -1);
}

TEST(MinimapStream, ACountBeyondTheStreamFailsAsPastTheEnd) {
  // Five entries are announced, yet the stream ends after the first name, so the read of its mask
  // already fails.
  const std::string stream = stream_of([](serializer& out) { out.write_int(5).write_string("m"); });
  minimap_state read;
  deserializer in(stream, "savegame");
  try {
    read_minimap_state(in, read);
    FAIL();
  } catch (const deserializer::error& e) {
    EXPECT_STREQ(e.what(), deserializer::past_end);
  }
}

// As the stream's set and map readers do.
TEST(MinimapStream, ACountOfZeroOrLessReadsNoEntry) {
  for (const int count : {0, -1, -2147483647 - 1}) {
    // With no entry to read, "m" and 3 are taken as the current map and room. A reader that took a
    // negative count as a huge unsigned one would run past the end instead.
    const std::string stream = stream_of([&](serializer& out) { out.write_int(count).write_string("m").write_int(3); });
    minimap_state read;
    read.set_room("stale", 2);
    deserializer in(stream, "savegame");
    read_minimap_state(in, read);
    EXPECT_TRUE(read.visited.empty()) << count;
    EXPECT_EQ(read.current_map, "m") << count;
    EXPECT_EQ(read.current_room, 3) << count;
  }
}

// A picture (0x00RRGGBB rows) and a room list under "minimaps/" in a folder
// of the test's own; map names are unique per test and per run of it, as
// the images stay cached for the process.
class MinimapFiles : public ::testing::Test {
 protected:
  MinimapFiles() { resource_archive.add_directory(folder.path().string()); }

  const std::string& map_name() const { return name; }

  // Needs at least one row, and no row longer than the first, which sets the width. The parameter
  // hides the fixture's own `name`, so a test can write several pictures.
  void put_picture(const std::string& name, const std::vector<std::vector<color>>& rows) const {
    pixel_array pixels(0, 0, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x) pixels(static_cast<int>(x), static_cast<int>(y)) = rows[y][x];
    folder.put("minimaps/" + name + ".bmp", encode_bmp(pixels));
  }
  void put_rooms(const std::string& name, const std::string& text) const {
    folder.put("minimaps/" + name + ".txt", text);
  }

  // Built from the running test's name, which is known by the time the fixture is constructed.
  const std::string name =
      corvane::testing::unused_name(::testing::UnitTest::GetInstance()->current_test_info()->name());
  corvane::testing::temp_folder folder;
};

TEST_F(MinimapFiles, FloorsBecomeBlackOrDarkBlueAndBlackSeeThrough) {
  put_picture(map_name(), {{0x000000, magenta, dark_blue, 0x123456, 0xffffff, 0x000081}});
  put_rooms(map_name(), "0 0 5 0\n");
  const minimap_image image = load_minimap_image(map_name());
  EXPECT_EQ(image.width, 6);
  EXPECT_EQ(image.height, 1);
  ASSERT_EQ(image.rooms.size(), 1u);
  // A top byte of 0xff marks a see-through pixel and 0 an opaque one. Both floors turn black here
  // and 0x80 blue in the highlighted colouring, while the remaining colours are the same in both.
  const std::vector<color> normal = {0xff000000, 0x00000000, 0x00000000, 0x00123456, 0x00ffffff, 0x00000081};
  const std::vector<color> highlighted = {0xff000000, 0x00000080, 0x00000080, 0x00123456, 0x00ffffff, 0x00000081};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(image.normal.pixel(x, 0), normal[x]) << x;
    EXPECT_EQ(image.highlighted.pixel(x, 0), highlighted[x]) << x;
  }
}

TEST_F(MinimapFiles, RoomsAreInclusiveRectanglesReadInGroupsOfFour) {
  std::vector<std::vector<color>> rows(4, std::vector<color>(6, 0x000000));
  // A single green pixel inside the second room. It is later read back at (3, 2), which shows that
  // the images use the picture's coordinates and not the room's.
  rows[2][3] = 0x00ff00;
  put_picture(map_name(), rows);
  struct case_ {
    const char* text;
    std::size_t rooms;
  };
  int n = 0;
  // A last group short of four numbers is dropped, and the first text that is no number ends the
  // list, so the four numbers after 'x' make no room.
  for (const case_& c : {case_{"0 0 1 1  2 1 3 3  4 2", 2}, case_{"0 0 1 1\n2 1 3 3 x 1 1 1 1", 2},
                         case_{"  0 0 5 3 ", 1}, case_{"", 0}, case_{"1 1 1", 0}}) {
    // A name for each case, so that no case meets files written for another.
    const std::string name = map_name() + std::to_string(n++);
    put_picture(name, rows);
    put_rooms(name, c.text);
    const minimap_image image = load_minimap_image(name);
    EXPECT_EQ(image.rooms.size(), c.rooms) << c.text;
    if (c.rooms == 2) {
      EXPECT_EQ(image.rooms[1].x, 2);
      EXPECT_EQ(image.rooms[1].y, 1);
      EXPECT_EQ(image.rooms[1].width, 2);
      EXPECT_EQ(image.rooms[1].height, 3);
      EXPECT_EQ(image.normal.pixel(3, 2), 0x0000ff00u);
    }
  }
}

TEST_F(MinimapFiles, RectanglesAreClippedToThePicture) {
  put_picture(map_name(), std::vector<std::vector<color>>(4, std::vector<color>(6, magenta)));
  // The picture spans 0 to 5 across and 0 to 3 down. Room 0 is cut to 0-2 by 0-1, which is 3 x 2,
  // and room 1 to 4-5 by 2-3, which is 2 x 2.
  put_rooms(map_name(), "-2 -1 2 1   4 2 9 9   7 0 9 1   3 3 2 3   1 1 1 1");
  corvane::testing::log_capture log;
  const minimap_image image = load_minimap_image(map_name());
  ASSERT_EQ(image.rooms.size(), 5u);
  const auto size_of = [](const minimap_room& room) { return quorvellis::vector2<int>{room.width, room.height}; };
  EXPECT_EQ(size_of(image.rooms[0]), (quorvellis::vector2<int>{3, 2}));
  EXPECT_EQ(image.rooms[0].x, 0);
  EXPECT_EQ(size_of(image.rooms[1]), (quorvellis::vector2<int>{2, 2}));
  // Outside, and inverted: kept as empty rooms, logged.
  EXPECT_EQ(size_of(image.rooms[2]), (quorvellis::vector2<int>{0, 0}));
  EXPECT_EQ(size_of(image.rooms[3]), (quorvellis::vector2<int>{0, 0}));
  // The empty rooms have to stay in the list because a room's number is its index. Dropping them
  // would turn room 4 into room 2.
  EXPECT_EQ(size_of(image.rooms[4]), (quorvellis::vector2<int>{1, 1}));
  EXPECT_EQ(log.texts(log_warning), (std::vector<std::string>{
                                        "Minimap room 2 of '" + map_name() + "' lies outside its picture",
                                        "Minimap room 3 of '" + map_name() + "' lies outside its picture"}));
}

TEST_F(MinimapFiles, APictureSdlCannotReadIsARuntimeError) {
  folder.put("minimaps/" + map_name() + ".bmp", "BM not really a picture");
  put_rooms(map_name(), "0 0 1 1");
  try {
    load_minimap_image(map_name());
    FAIL();
  } catch (const std::runtime_error& e) {
    // The text comes from the library, so the test asks merely that there is one.
    EXPECT_STRNE(e.what(), "");
  }
}

// SDL would size the surface from the header before reading a pixel.
TEST_F(MinimapFiles, AHeaderClaimingMoreRowsThanTheFileHoldsIsRefusedBeforeDecoding) {
  pixel_array pixels(0, 0, 12, 6);
  std::string bmp = encode_bmp(pixels);
  const std::uint32_t rows = 0x3d000006;  // 49 GB of 32-bit pixels
  // Overwrites the height in the header, a little-endian field at byte 22. The pixel data stays
  // that of 6 rows, so the claim and the file's size no longer agree.
  for (int i = 0; i < 4; ++i) bmp[22 + static_cast<std::size_t>(i)] = static_cast<char>(rows >> (8 * i));
  folder.put("minimaps/" + map_name() + ".bmp", bmp);
  put_rooms(map_name(), "0 0 1 1");
  try {
    load_minimap_image(map_name());
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Minimap picture is larger than its file");
  }
}

// Past the limits a clear error before anything is made; at them every
// room is a rectangle of the picture's two colourings, so 4,096 rooms that
// each cover a 1024 x 1024 picture cost the picture, not 32 GB.
TEST_F(MinimapFiles, RoomListsAndPicturesHaveLimits) {
  put_picture(map_name(), std::vector<std::vector<color>>(1024, std::vector<color>(1024, magenta)));
  std::string whole_picture_rooms;
  for (int i = 0; i < 10000; ++i) whole_picture_rooms += "0 0 1023 1023\n";
  // Every line has 14 characters, which lets the substr calls below cut the list after an exact
  // number of rooms.
  EXPECT_EQ(whole_picture_rooms.size(), 140000u);
  // Gives the error text, or "loaded" when nothing was thrown. The first map name is used again
  // with a new list each time, so load_minimap_image has to go back to the files on each call.
  const auto refusal = [&](const std::string& name, const std::string& rooms) {
    put_rooms(name, rooms);
    try {
      load_minimap_image(name);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  EXPECT_EQ(refusal(map_name(), whole_picture_rooms), "Minimap room list has more than 4096 rooms");
  EXPECT_EQ(refusal(map_name(), whole_picture_rooms.substr(0, 4097 * 14)),
            "Minimap room list has more than 4096 rooms");
  // One row is enough, as the limit holds for each side by itself: 4097 pixels are refused and
  // 4096 are loaded.
  const std::string wide = map_name() + "_wide";
  put_picture(wide, {std::vector<color>(4097, magenta)});
  EXPECT_EQ(refusal(wide, "0 0 1 1"), "Minimap picture is larger than 4096 x 4096 pixels");
  const std::string at_the_limit = map_name() + "_at_the_limit";
  put_picture(at_the_limit, {std::vector<color>(4096, magenta)});
  EXPECT_EQ(refusal(at_the_limit, "0 0 4095 0"), "loaded");

  put_rooms(map_name(), whole_picture_rooms.substr(0, 4096 * 14));
  // The block reports through exit codes instead of expectations: 2 for a wrong room list, 3 for
  // wrong pixels. The last room and the last pixel are read, so the image has to be complete.
  CORVANE_EXPECT_WITHIN_MEMORY(128, {
    const minimap_image image = load_minimap_image(map_name());
    if (image.rooms.size() != 4096u || image.rooms[4095].width != 1024) std::_Exit(2);
    if (image.normal.pixel(1023, 1023) != 0u || image.highlighted.pixel(1023, 1023) != 0x80u) std::_Exit(3);
  });
}

// Appends the low `bytes` bytes of v, lowest first, as BMP headers need: 58 in four bytes is 3a 00
// 00 00.
void put_le(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
}

// A side x side picture of magenta floor in run-length bytes of 8 bits:
// runs of 255 pixels, two bytes each, so 4096 x 4096 takes some 149 KB.
std::string run_length_floor(int side) {
  std::string pixels;
  for (int y = 0; y < side; ++y) {
    // A run is a count byte and a colour index, and the count cannot exceed 255. A row of 4096
    // takes 16 runs of 255 and one of 16, which is 34 bytes.
    for (int left = side; left > 0; left -= 255) pixels += {static_cast<char>(std::min(left, 255)), '\0'};
    pixels += {'\0', '\0'};  // end of the row
  }
  pixels += {'\0', '\1'};  // end of the picture
  std::string bmp = "BM";
  // The file's size: 14 bytes of file header, 40 of picture header, 4 for the one palette colour,
  // then the runs. The pixels therefore start at byte 58, the value written two lines on.
  put_le(bmp, static_cast<std::uint32_t>(14 + 40 + 4 + pixels.size()), 4);
  put_le(bmp, 0, 4);
  put_le(bmp, 14 + 40 + 4, 4);
  for (const std::uint32_t field : {40u, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side)})
    put_le(bmp, field, 4);
  put_le(bmp, 1, 2);  // planes
  put_le(bmp, 8, 2);  // bits a pixel
  for (const std::uint32_t field : {1u, static_cast<std::uint32_t>(pixels.size()), 0u, 0u, 1u, 0u})
    put_le(bmp, field, 4);  // run-length 8, one colour
  // The palette entry is stored as blue, green, red and a zero byte, which is the low-byte-first
  // order of 0x00RRGGBB.
  put_le(bmp, magenta, 4);
  return bmp + pixels;
}

// However the picture packs its pixels, what decoding it takes stays within
// the decoded-image limit: 4096 x 4096 in 149 KB is decoded there or refused.
TEST_F(MinimapFiles, APictureAtTheSideLimitDecodesWithinTheImageLimit) {
  folder.put("minimaps/" + map_name() + ".bmp", run_length_floor(4096));
  put_rooms(map_name(), "0 0 4095 4095");
  // At four bytes a pixel one colouring of this size takes 64 MB and the two together 128 MB, so
  // there is little room left for further full-size copies while decoding.
  CORVANE_EXPECT_WITHIN_MEMORY(256, {
    const minimap_image image = load_minimap_image(map_name());
    if (image.width != 4096 || image.height != 4096) std::_Exit(2);
    if (image.normal.pixel(4095, 4095) != 0u || image.highlighted.pixel(0, 0) != dark_blue) std::_Exit(3);
  });
}

class MinimapDrawing : public MinimapFiles {
 protected:
  // The screen is a member and so already bound when this runs. The white ground makes untouched
  // pixels easy to tell from blended ones.
  void SetUp() override { fill_rect(0, 0, 640, 480, white); }

  static constexpr color white = 0x00ffffff;
  testing::bound_screen screen;
};

// Three 10 x 10 rooms side by side in a 100 x 20 picture.
std::vector<std::vector<color>> three_rooms() {
  // What lies outside the rooms is black and thus see-through. The middle room has the other floor
  // colour, so both kinds get drawn.
  std::vector<std::vector<color>> rows(20, std::vector<color>(100, 0x000000));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) rows[y][x] = x / 10 == 1 ? dark_blue : magenta;
  return rows;
}

int red(color c) { return static_cast<int>(c >> 16 & 0xff); }
int blue(color c) { return static_cast<int>(c & 0xff); }

TEST_F(MinimapDrawing, VisitedRoomsHalfSeeThroughInTheTopRightCorner) {
  put_picture(map_name(), three_rooms());
  put_rooms(map_name(), "0 0 9 9  10 0 19 9  20 0 29 9");
  minimap_state s;
  s.set_room(map_name(), 0);
  s.set_room(map_name(), 1);
  s.draw();
  // A 100-pixel picture starts at x 524, and its top at y 16.
  const color visited = screen.pixel(524, 16);
  // Black laid half over white gives about 0x80 in every channel, so red and blue agree. A
  // highlighted floor, 0x80 blue, ends near 0xbf in blue with red still near 0x7f, which is how
  // the current room is recognised below.
  EXPECT_GT(red(visited), 0x60);
  EXPECT_LT(red(visited), 0xa0);
  EXPECT_EQ(blue(visited), red(visited));
  // The last pixel of room 1, whose corner is at 524 + 10. Row 26 and column 544, checked below,
  // are the first ones past the visited rooms.
  const color current = screen.pixel(534 + 9, 16 + 9);
  EXPECT_GT(blue(current), red(current));
  EXPECT_EQ(screen.pixel(523, 16), white);
  EXPECT_EQ(screen.pixel(524, 15), white);
  EXPECT_EQ(screen.pixel(524, 26), white);
  // Not visited.
  EXPECT_EQ(screen.pixel(544, 16), white);
}

TEST_F(MinimapDrawing, RoomsThirtyTwoApartShareTheirBit) {
  std::string rooms;
  // Room 33 gets a place of its own at x 20, as the 33 others are stacked on the first square and
  // their colours could not be told apart from it there.
  for (int i = 0; i < 34; ++i) rooms += i == 33 ? "20 0 29 9 " : "0 0 9 9 ";
  put_picture(map_name(), three_rooms());
  put_rooms(map_name(), rooms);
  minimap_state s;
  s.set_room(map_name(), 33);
  s.draw();
  // 33 % 32 is 1, so the mask is 1 << 1.
  EXPECT_EQ(s.visited.at(map_name()), 2u);
  // Room 33 is current, so highlighted; room 1 shares its bit and is drawn
  // plain; the other rooms over it were never visited.
  const color room_33 = screen.pixel(544, 16);
  EXPECT_GT(blue(room_33), red(room_33));
  const color room_1 = screen.pixel(524, 16);
  EXPECT_EQ(blue(room_1), red(room_1));
  EXPECT_LT(red(room_1), 0xa0);
}

TEST_F(MinimapDrawing, ACurrentRoomNotVisitedIsNotDrawn) {
  put_picture(map_name(), three_rooms());
  put_rooms(map_name(), "0 0 9 9");
  minimap_state s;
  // Set directly, since set_room would also record the visit. Being current decides the colouring
  // of a room, not whether it is drawn.
  s.current_map = map_name();
  s.current_room = 0;
  s.draw();
  EXPECT_EQ(screen.pixel(524, 16), white);
}

// A minimap that cannot be drawn is not a failed game: it draws nothing,
// said once in the log.
TEST_F(MinimapDrawing, AMapWithoutItsFilesDrawsNothingAndLogsOnce) {
  // The first map has a room list but no picture, the second a picture cut off after its two
  // signature bytes. Both have to end the same way.
  put_rooms(map_name(), "0 0 9 9");
  folder.put("minimaps/" + map_name() + "Broken.txt", "0 0 9 9");
  folder.put("minimaps/" + map_name() + "Broken.bmp", "BM");
  for (const std::string& name : {map_name(), map_name() + "Broken"}) {
    SCOPED_TRACE(name);
    corvane::testing::log_capture log;
    minimap_state s;
    s.set_room(name, 0);
    s.draw();
    // A second draw of the same map, as the game would do every frame, must not repeat the
    // message.
    s.draw();
    EXPECT_EQ(screen.pixel(524, 16), white);
    EXPECT_EQ(log.count("Minimap '" + name + "' cannot be drawn: "), 1u);
  }
}

TEST_F(MinimapDrawing, Screenshot) {
  // A keep of eight rooms: walls in grey, floors in magenta, a dark blue
  // stair in the tower room.
  constexpr int w = 120, h = 80;
  std::vector<std::vector<color>> rows(h, std::vector<color>(w, 0x000000));
  struct room {
    int x0, y0, x1, y1;
  };
  const std::vector<room> rooms = {{0, 30, 29, 49},  {30, 30, 59, 49}, {60, 30, 89, 49}, {90, 30, 119, 49},
                                   {30, 0, 59, 29},  {60, 50, 89, 79}, {90, 0, 119, 29}, {0, 50, 29, 79}};
  std::string list;
  for (const room& r : rooms) {
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) {
        // The outermost ring of pixels of a room is its wall. The corners are inclusive, just as
        // in the room list written below.
        const bool wall = x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1;
        rows[y][x] = wall ? 0xa0a0a0 : magenta;
      }
    list += std::to_string(r.x0) + " " + std::to_string(r.y0) + " " + std::to_string(r.x1) + " " +
            std::to_string(r.y1) + "\n";
  }
  for (int y = 8; y < 22; ++y)
    for (int x = 100; x < 110; ++x) rows[y][x] = dark_blue;
  put_picture(map_name(), rows);
  put_rooms(map_name(), list);
  fill_rect(0, 0, 640, 480, 0x00406030);
  minimap_state s;
  // Room 6 comes last and so is the current one, shown highlighted. Rooms 5 and 7 are left out and
  // must not appear.
  for (const int r : {0, 1, 2, 4, 3, 6}) s.set_room(map_name(), r);
  s.draw();
  corvane::testing::write_screenshot_png(screen, "minimap.png");
  // The picture's left edge is at 624 - 120 = 504. Picture pixel (95, 5) is floor of room 6 and
  // has to change the ground, while (65, 60) belongs to the unvisited room 5 and has to leave it
  // as it was.
  EXPECT_NE(screen.pixel(624 - w + 95, 16 + 5), 0x00406030u);
  EXPECT_EQ(screen.pixel(624 - w + 65, 16 + 60), 0x00406030u);
}

}  // namespace
}  // namespace corvane::vantrel
