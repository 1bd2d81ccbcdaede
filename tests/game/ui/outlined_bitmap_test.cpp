#include "game/ui/outlined_bitmap.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace corvane::vantrel {
namespace {

using quorvellis::bitmap;
using quorvellis::color;

// Pictures row by row: '.' fully transparent, '#' the source's opaque black,
// '~' translucent, 'r' red, 'b' blue.
const std::map<char, color> legend{
    {'.', quorvellis::transparent_color}, {'#', 0x00000000}, {'~', 0xfe000000}, {'r', 0x00ff0000}, {'b', 0x000000ff}};

bitmap from_picture(const std::vector<std::string>& rows) {
  bitmap b(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.size().y; ++y)
    for (int x = 0; x < b.size().x; ++x) b.row(y)[x] = legend.at(rows[y][x]);
  return b;
}

std::vector<std::string> to_picture(const bitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.size().y; ++y) {
    std::string row;
    for (int x = 0; x < b.size().x; ++x) {
      char symbol = '?';
      for (const auto& [c, value] : legend)
        if (value == b.pixel(x, y) && c != '#') symbol = c;
      row += symbol;
    }
    rows.push_back(row);
  }
  return rows;
}

struct outline_case {
  std::string name;
  std::vector<std::string> source;
  std::vector<color> rings;
  std::vector<std::string> expected;
};

class OutlinedBitmap : public ::testing::TestWithParam<outline_case> {};

TEST_P(OutlinedBitmap, HoldsOnlyTheRings) {
  EXPECT_EQ(to_picture(make_outlined_bitmap(from_picture(GetParam().source), GetParam().rings)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlinedBitmap,
    ::testing::Values(
        outline_case{
            "OnePixelTwoRings", {"#"}, {0x00ff0000, 0x000000ff}, {"..b..", ".brb.", "br.rb", ".brb.", "..b.."}},
        // The centre's own area is cleared, also where it was a ring colour.
        outline_case{"TranslucentPixelsArePartOfTheShape", {"~#"}, {0x00ff0000}, {".rr.", "r..r", ".rr."}},
        // The walk sees its own new pixels: a ring of the same colour as the
        // one inside it spreads right and down from where it starts.
        outline_case{"EqualRingsFloodRightAndDown",
                     {"#"},
                     {0x00ff0000, 0x00ff0000},
                     {"..rrr", ".rrrr", "rr.rr", "rrrrr", "rrrrr"}},
        outline_case{"TransparentSourceHasNoRings", {"..", ".."}, {0x00ff0000}, {"....", "....", "....", "...."}},
        outline_case{"NoRingsLeaveOnlyTransparency", {"#."}, {}, {".."}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace corvane::vantrel
