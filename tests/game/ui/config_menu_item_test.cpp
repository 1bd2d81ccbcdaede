// Option entries drawn at (40, 100) on a bare screen bitmap.
#include "game/ui/config_menu_item.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/font_cache.hpp"
#include "game/ui/formatted_text.hpp"
#include "screen_bitmap.hpp"
#include "support/ui_fixtures.hpp"

namespace corvane::vantrel {
namespace {

// Each test draws an item onto `screen` and compares the result with a picture built by
// expected(), which draws the same texts directly with formatted_text. The two share only the font
// and text code, so a wrong column or colour in the item shows up as differing pixels.
class ConfigMenuItem : public testing::ScreenBitmapTest {
 protected:
  void SetUp() override {
    ScreenBitmapTest::SetUp();
    testing::mount_ui_fixtures();
  }

  // The three texts drawn in `colour` (0xRRGGBBAA) at their columns,
  // as a picture of their own.
  static quorvellis::bitmap expected(const std::string& label, const std::string& value, const std::string& active,
                                     int colour) {
    quorvellis::bitmap picture(640, 480);
    // `screen_context` is shared by everything that draws, so it is swapped only while the picture
    // is built. Without putting it back, the next item would draw into this picture instead of
    // `screen`.
    const quorvellis::render_context saved = screen_context;
    screen_context = quorvellis::render_context(picture);
    const auto f = get_font("VeraSeBd.ttf", 16);
    formatted_text(label, 512, f).draw(40, 100, colour, -1);
    // With x at 40, the value starts at column 264 and the active value at 408.
    formatted_text(value, 512, f).draw(40 + 224, 100, colour, -1);
    formatted_text(active, 512, f).draw(40 + 368, 100, colour, -1);
    screen_context = saved;
    return picture;
  }
  bool same_pixels(const quorvellis::bitmap& other) const {
    // The bounds come from `screen`, so `other` must be at least as large. Every pixel counts,
    // which also catches stray drawing far from the texts.
    for (int y = 0; y < screen.size().y; ++y)
      for (int x = 0; x < screen.size().x; ++x)
        if (screen.pixel(x, y) != other.pixel(x, y)) return false;
    return true;
  }

  // The leftmost drawn column; -1 when nothing was drawn.
  int leftmost() const {
    int left = -1;
    for (const auto& [x, y] : drawn())
      if (left == -1 || x < left) left = x;
    return left;
  }
};

TEST_F(ConfigMenuItem, TheColourTellsWhetherTheValuesAgreeAndWhetherItIsSelected) {
  struct row {
    const char* name;
    std::string value, active;
    bool enabled;
    int distance;
    std::uint32_t colour;
  };
  // Distance 0 means selected; 1, 2 and 3 share one unselected colour per state. Being disabled
  // outranks agreement: "on"/"on" and "on"/"off" both come out grey.
  for (const row& r : std::vector<row>{{"agreeing, selected", "opengl2", "opengl2", true, 0, 0xffffffff},
                                       {"agreeing", "opengl2", "opengl2", true, 1, 0xffc000ff},
                                       {"both empty", "", "", true, 2, 0xffc000ff},
                                       {"differing, selected", "opengl2", "software", true, 0, 0xff8f8fff},
                                       {"differing", "opengl2", "software", true, 3, 0xff8000ff},
                                       {"differing in case", "On", "on", true, 1, 0xff8000ff},
                                       {"disabled, selected", "on", "on", false, 0, 0xc0c0c0ff},
                                       {"disabled", "on", "off", false, 1, 0x808080ff}}) {
    // Text left over from the previous row would fail the comparison of the whole bitmap.
    screen.clear();
    config_menu_item item(
        "Label:", [&] { return r.value; }, [&] { return r.active; }, {}, [&] { return r.enabled; });
    item.draw(40, 100, r.distance);
    EXPECT_TRUE(same_pixels(expected("Label:", r.value, r.active, static_cast<int>(r.colour)))) << r.name;
  }
}

TEST_F(ConfigMenuItem, TheThreeTextsStartAtTheirColumns) {
  struct row {
    std::string label, value, active;
    int left;
  };
  // Just one text per row is non-empty, so the leftmost drawn pixel can only belong to the column
  // under test.
  for (const row& r : std::vector<row>{{"L", "", "", 40}, {"", "V", "", 40 + 224}, {"", "", "A", 40 + 368}}) {
    screen.clear();
    config_menu_item item(r.label, [&] { return r.value; }, [&] { return r.active; }, {}, [] { return true; });
    item.draw(40, 100, 0);
    EXPECT_GE(leftmost(), r.left) << r.label << r.value << r.active;
    // A glyph may leave a little space before its first stroke, so "V" may begin anywhere from 264
    // to 267. When nothing is drawn, leftmost() gives -1 and the check above fails.
    EXPECT_LT(leftmost(), r.left + 4) << r.label << r.value << r.active;
    EXPECT_EQ(item.width(), 512);
  }
}

TEST_F(ConfigMenuItem, EachDrawAsksForTheValueTheActiveValueThenTheState) {
  std::vector<std::string> asked;
  config_menu_item item(
      "Label:",
      [&] {
        asked.push_back("value");
        return std::string("a");
      },
      [&] {
        asked.push_back("active");
        return std::string("b");
      },
      {},
      [&] {
        asked.push_back("enabled");
        return true;
      });
  item.draw(0, 0, 0);
  // The second draw must ask all three functions again: nothing may be kept from the first, or a
  // changed setting would go on showing its old text.
  item.draw(0, 0, 1);
  EXPECT_EQ(asked, (std::vector<std::string>{"value", "active", "enabled", "value", "active", "enabled"}));
}

TEST_F(ConfigMenuItem, AMissingFunctionThrowsWhenAsked) {
  const auto text = [] { return std::string("x"); };
  // Constructing an item with an empty function is allowed; the throw comes when the function is
  // called. The fourth argument is empty throughout these tests, as drawing does not call it.
  config_menu_item no_value("Label:", {}, text, {}, [] { return true; });
  EXPECT_THROW(no_value.draw(0, 0, 0), boost::bad_function_call);
  config_menu_item no_active("Label:", text, {}, {}, [] { return true; });
  EXPECT_THROW(no_active.draw(0, 0, 0), boost::bad_function_call);
  config_menu_item no_state("Label:", text, text, {}, {});
  EXPECT_THROW(no_state.enabled(), boost::bad_function_call);
  EXPECT_THROW(no_state.draw(0, 0, 0), boost::bad_function_call);
}

}  // namespace
}  // namespace corvane::vantrel
