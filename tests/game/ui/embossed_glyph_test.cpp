#include "game/ui/embossed_glyph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::vantrel {
namespace {

struct emboss_case {
  std::string name;
  // Coverage rows, top first.
  std::vector<std::vector<unsigned char>> coverage;
  // Image rows: one row and one column more.
  std::vector<std::vector<unsigned int>> image;
};

class EmbossedGlyph : public ::testing::TestWithParam<emboss_case> {};

TEST_P(EmbossedGlyph, TurnsCoverageIntoShapeAndShadow) {
  const emboss_case& c = GetParam();
  const int height = static_cast<int>(c.coverage.size()), width = static_cast<int>(c.coverage[0].size());
  // Placed away from (0, 0), as coverage relative to the pen comes.
  byte_array coverage(-3, -7, width - 3, height - 7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) coverage(x - 3, y - 7) = c.coverage[y][x];
  const quorvellis::bitmap image = embossed_glyph_image(coverage);
  ASSERT_EQ(image.size(), (quorvellis::vector2<int>{width + 1, height + 1}));
  for (int y = 0; y <= height; ++y)
    for (int x = 0; x <= width; ++x)
      EXPECT_EQ(image.pixel(x, y), c.image[y][x]) << std::hex << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Coverage, EmbossedGlyph,
    ::testing::Values(
        emboss_case{"OneFullPixel", {{255}}, {{0x00c0c0c0, 0xff000000}, {0xff000000, 0x00000000}}},
        // The second pixel's gradient is -255, and -255 / 8 is -31: toward zero.
        emboss_case{"RowWithFallingEdge",
                    {{255, 100}},
                    {{0x00cccccc, 0x9b3f3f3f, 0xff000000}, {0xff000000, 0x00000000, 0x9b000000}}},
        // A weak stroke over a strong shadow keeps its grey at the
        // shadow's opacity.
        emboss_case{"StrokeOverShadow",
                    {{200, 0}, {0, 40}},
                    {{0x37969696, 0xff000000, 0xff000000},
                     {0xff000000, 0x371e1e1e, 0xff000000},
                     {0xff000000, 0xff000000, 0xd7000000}}},
        emboss_case{"NothingCovered", {{0, 0}}, {{0xff000000, 0xff000000, 0xff000000}, {0xff000000, 0xff000000, 0xff000000}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace corvane::vantrel
