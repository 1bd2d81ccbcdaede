#include "game/ui/formatted_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/ui/font_cache.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/text_wrap.hpp"
#include "hand_made_font.hpp"
#include "screen_bitmap.hpp"
#include "support/ui_fixtures.hpp"

namespace corvane::vantrel {
namespace {

using testing::pixel_set;
using run_list = std::vector<std::pair<std::string, int>>;
constexpr int plain = formatted_text::draw_colour;
constexpr int opaque_white = static_cast<int>(0xffffffffu);

std::vector<run_list> runs_of(const formatted_text& t) {
  std::vector<run_list> out;
  for (const formatted_text::line& line : t.lines()) {
    run_list runs;
    for (const formatted_text::run& r : line) runs.push_back({r.text, r.colour});
    out.push_back(runs);
  }
  return out;
}

// "default" 16: every printable glyph a 16 x 16 block, advance 16, right
// extent 16; the space is blank (right extent 0) with advance 16.
boost::shared_ptr<font> block_font() {
  testing::mount_ui_fixtures();
  return get_font("default", 16);
}

struct layout_case {
  std::string name;
  std::string text;
  int max_width;
  std::vector<run_list> lines;
  int width;
};

class FormattedTextLayout : public ::testing::TestWithParam<layout_case> {};

TEST_P(FormattedTextLayout, GivesTheLinesRunsAndWidth) {
  const layout_case& c = GetParam();
  const formatted_text t(c.text, c.max_width, block_font());
  EXPECT_EQ(runs_of(t), c.lines);
  EXPECT_EQ(t.width(), c.width);
  int bytes = 0;
  for (const run_list& line : c.lines)
    for (const auto& r : line) bytes += static_cast<int>(r.first.size());
  EXPECT_EQ(t.character_count(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FormattedTextLayout,
    ::testing::Values(
        layout_case{"Empty", "", 512, {}, 0}, layout_case{"FinalNewlineAddsNoLine", "a\n", 512, {{{"a", plain}}}, 32},
        layout_case{"LeadingNewlinesGiveEmptyLines", "\n\nb", 512, {{}, {}, {{"b", plain}}}, 32},
        // A wrapped line ends at its break's pen - advance + right extent
        // (32), a line ended by a newline or the text at its pen + right
        // extent (here 32 + 16).
        layout_case{"WrapsAtTheSpaceAndDropsIt", "ab cd", 64, {{{"ab", plain}}, {{"cd", plain}}}, 48},
        layout_case{"SpacesAtTheWrapAreAllDropped", "ab   cd", 64, {{{"ab", plain}}, {{"cd", plain}}}, 48},
        layout_case{
            "ALongWordBreaksBeforeTheByteThatDoesNotFit", "abcdef", 64, {{{"abc", plain}}, {{"def", plain}}}, 64},
        // The fit test is strict: three blocks need more than 48.
        layout_case{"FitNeedsRoomToSpare", "abc", 48, {{{"ab", plain}}, {{"c", plain}}}, 32},
        layout_case{"LeadingSpacesAfterANewlineStay", "a\n  b", 512, {{{"a", plain}}, {{"  b", plain}}}, 64},
        layout_case{"MarkupMakesRuns", "{ff0000:red} plain", 512, {{{"red", 0xff0000}, {" plain", plain}}}, 160},
        layout_case{"WithoutTheColonTheFirstLetterIsTheSeparator", "{ff0000red}", 512, {{{"ed", 0xff0000}}}, 48},
        layout_case{"DigitsStopAtTheFirstNonHexByte", "{12g456:x}", 512, {{{"x", 0x12}}}, 32},
        layout_case{"NoDigitsGiveBlack", "{zzzzzz:x}", 512, {{{"x", 0}}}, 32},
        // A sign is taken by the extraction, but a negative number is no colour.
        layout_case{"ANegativeColourIsPlainText", "{-f0", 512, {{{"{-f0", plain}}}, 80},
        layout_case{"MinusOneIsPlainTextNotTheDrawColour", "a{-1}", 512, {{{"a{-1", plain}}}, 80},
        layout_case{"MarkupAtTheEndConsumesOnlyWhatRemains", "ab{ff", 512, {{{"ab", plain}}}, 48},
        layout_case{"RunsOfAColourWrapLikeOtherText",
                    "{00ff00:ab} {0000ff:cd}",
                    64,
                    {{{"ab", 0x00ff00}}, {{"cd", 0x0000ff}}},
                    48},
        // Each of these is alone on its line, and the layout goes on.
        layout_case{"ABlockWiderThanTheLimitStaysAlone", "ab", 10, {{{"a", plain}}, {{"b", plain}}}, 16}),
    [](const ::testing::TestParamInfo<layout_case>& info) { return info.param.name; });

TEST(FormattedText, HeightIsAscentPlusDescentPlusLineHeightsPlusThree) {
  const auto f = block_font();
  EXPECT_EQ(formatted_text().height(), 0);
  EXPECT_EQ(formatted_text("", 512, f).height(), 0);
  EXPECT_EQ(formatted_text("a", 512, f).height(), 19);
  EXPECT_EQ(formatted_text("a\nb", 512, f).height(), 35);
  EXPECT_EQ(formatted_text("\n\nb", 512, f).height(), 51);
}

TEST(FormattedText, NoByteIsLostOrRepeatedAcrossWraps) {
  const std::string words = "the quick brown fox jumps over the lazy dog abcdefghijklmnopqrstuvwxyz";
  for (const int max_width : {20, 40, 64, 100, 200}) {
    const formatted_text t(words, max_width, block_font());
    // Only the wrap points move: the letters in order, once each.
    std::string letters_out;
    for (const formatted_text::line& line : t.lines()) {
      ASSERT_FALSE(line.empty()) << max_width;
      for (const formatted_text::run& r : line)
        for (char c : r.text)
          if (c != ' ') letters_out += c;
    }
    std::string letters_in;
    for (char c : words)
      if (c != ' ') letters_in += c;
    EXPECT_EQ(letters_out, letters_in) << max_width;
  }
}

class FormattedTextDraw : public testing::ScreenBitmapTest {
 protected:
  boost::shared_ptr<testing::hand_made_font> f{new testing::hand_made_font};
};

struct area {
  int x, y, width, height;
};

pixel_set pixels_of(const std::vector<area>& areas) {
  pixel_set pixels;
  for (const area& a : areas)
    for (int y = a.y; y < a.y + a.height; ++y)
      for (int x = a.x; x < a.x + a.width; ++x) pixels.insert({x, y});
  return pixels;
}

// The hand-made font: 'a' offset -2 (so each line's pen starts 2 to the
// right), advance 5, 4 x 3 from 3 above the baseline; 'b' offset 1,
// advance 6, 3 x 4 from 4 above; 'c' 2 x 2 from 2 above; ascent 6, line
// height 10.
TEST_F(FormattedTextDraw, ALimitCountsCharactersAcrossLines) {
  const formatted_text t("ab\ncd", 512, f);
  t.draw(10, 20, opaque_white, 3);
  EXPECT_EQ(drawn(), pixels_of({{10, 23, 4, 3}, {18, 22, 3, 4}, {10, 34, 2, 2}}));
}

TEST_F(FormattedTextDraw, EachLineStartsAtTheLeftOverhangOfItsFirstByte) {
  const formatted_text t("c\n\na", 512, f);
  t.draw(10, 20, opaque_white, -1);
  // The empty line still takes its height: 'a' is on the third line.
  EXPECT_EQ(drawn(), pixels_of({{10, 24, 2, 2}, {10, 43, 4, 3}}));
}

TEST_F(FormattedTextDraw, AMarkupRunKeepsItsColourAndTheGivenAlpha) {
  const formatted_text t("{ff0000:a}b", 512, f);
  t.draw(10, 20, static_cast<int>(0x0000ffffu), -1);
  EXPECT_EQ(screen.pixel(11, 24), 0x00ff0000u);
  EXPECT_EQ(screen.pixel(19, 23), 0x000000ffu);
  // The given alpha 0 hides both runs.
  screen.clear();
  t.draw(10, 20, static_cast<int>(0x0000ff00u), -1);
  EXPECT_EQ(drawn(), pixel_set{});
}

TEST_F(FormattedTextDraw, ALimitCountsCodePointsWhileTheCountIsInBytes) {
  // U+00F6 selects glyph 0xf6 (1 x 4 from 4 above the baseline); the
  // decomposed form is drawn as the same glyph.
  for (const std::string text : {"\xc3\xb6"
                                 "a",
                                 "o\xcc\x88"
                                 "a"}) {
    screen.clear();
    const formatted_text t(text, 512, f);
    EXPECT_EQ(t.character_count(), static_cast<int>(text.size()));
    t.draw(10, 20, opaque_white, 1);
    EXPECT_EQ(drawn(), pixels_of({{10, 22, 1, 4}})) << text;
  }
}

TEST_F(FormattedTextDraw, AByteThatIsNoValidUtf8IsDrawnAsItsGlyph) {
  // 0xc3 alone: 4 x 1 from 1 above the baseline.
  const formatted_text t("\xc3", 512, f);
  t.draw(10, 20, opaque_white, -1);
  EXPECT_EQ(drawn(), pixels_of({{10, 25, 4, 1}}));
}

TEST(WrapText, SplitsAtNewlinesSpacesOrTheLimit) {
  struct row {
    std::string text;
    unsigned limit;
    std::vector<std::string> lines;
  };
  for (const row& r : std::vector<row>{
           {"abcd efgh", 6, {"abcd", "efgh"}},
           {"abcdefgh", 3, {"abc", "def", "gh"}},
           {"", 5, {""}},
           {"ab\n", 5, {"ab"}},
           {"ab\n\ncd", 5, {"ab", "", "cd"}},
           // Spaces before the break point stay.
           {"ab   cd", 4, {"ab  ", "cd"}},
           // A space right at the limit still breaks there.
           {"abc def", 3, {"abc", "def"}},
           // A leading space is no break point: the bytes are cut.
           {" abcdef", 3, {" ab", "cde", "f"}},
           {"a newline\nfar away", 12, {"a newline", "far away"}},
           {"abc", 0, {"a", "b", "c"}},
       })
    EXPECT_EQ(wrap_text(r.text, r.limit), r.lines) << r.text << " / " << r.limit;
}

TEST(ColourQuotes, WrapsEachQuotationWithItsMarks) {
  EXPECT_EQ(colour_quotes("say \"hi\"", 0xff8000), "say {ff8000:\"hi\"}");
  EXPECT_EQ(colour_quotes("\"a\" and \"b", 0x00000a), "{00000a:\"a\"} and {00000a:\"b");
  EXPECT_EQ(colour_quotes("none", 0xff8000), "none");
}

TEST(ColourQuotes, TheMarkupLaysOutAsAColouredRun) {
  const formatted_text t(colour_quotes("say \"hi\"", 0xff8000), 512, block_font());
  EXPECT_EQ(runs_of(t), (std::vector<run_list>{{{"say ", plain}, {"\"hi\"", 0xff8000}}}));
}

}  // namespace
}  // namespace corvane::vantrel
