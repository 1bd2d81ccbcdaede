/*
 * Tests freetype_face against the real FreeType library and a real font, with four library
 * functions replaced by versions in this program. A call goes from the face to the replacement,
 * which counts it, fails it or alters its result as the global faults says, and otherwise to the
 * library's own function. The fixture resets faults before and after each test, so no fault or
 * count carries over. Where the real font has no fitting glyph, a small generated bitmap font with
 * one glyph takes its place.
 */
#include "util/freetype_face.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/one_glyph_bdf.hpp"
#include "support/log_capture.hpp"

// FreeType entry points replaced for this test program: each counts its
// calls and fails on request, otherwise forwarding to the real library. The
// code under test binds to these definitions.
namespace {

// Default values mean no interference, so assigning {} both clears the counts and turns all faults
// off.
struct freetype_faults {
  int init_calls = 0;
  int done_calls = 0;
  int set_size_calls = 0;
  bool fail_init = false;
  bool fail_done = false;
  bool fail_set_size = false;
  bool fail_load_char = false;
  // Turns each loaded bitmap upside down in memory with a negative pitch,
  // as FreeType stores an 'up' flow bitmap.
  bool flip_bitmaps = false;
  // Gives each loaded bitmap a pitch one byte shorter than its rows.
  bool shorten_pitch = false;
};

freetype_faults faults;

template <typename F>
F* real(const char* name) {
  // RTLD_NEXT searches the libraries loaded after this program, so the lookup finds FreeType's
  // function and not the replacement, which would call itself forever. F is a function type, for
  // example FT_Error(FT_Library*).
  return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

void flip_rows(FT_Bitmap& bitmap) {
  // Without this guard a bitmap with 0 rows would make rows - 1 wrap around to a huge number. A
  // bitmap that is already bottom-up is left alone, and a single row has nothing to swap.
  if (bitmap.pitch <= 0 || bitmap.rows < 2) return;
  // Swaps rows from both ends towards the middle: with 3 rows, 0 and 2 change places and the loop
  // stops at 1. The buffer still points to the lowest address, where the bottom row now lies, and
  // the negative pitch says so.
  for (unsigned int top = 0, bottom = bitmap.rows - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(bitmap.buffer + top * bitmap.pitch, bitmap.buffer + (top + 1) * bitmap.pitch,
                     bitmap.buffer + bottom * bitmap.pitch);
  bitmap.pitch = -bitmap.pitch;
}

}  // namespace

extern "C" {

FT_Error FT_Init_FreeType(FT_Library* library) {
  // Counted before the fault is looked at, so a failed start counts as a call too.
  ++faults.init_calls;
  if (faults.fail_init) return FT_Err_Out_Of_Memory;
  // The static keeps the address after the first forwarded call, so the lookup is done once.
  static auto* forward = real<FT_Error(FT_Library*)>("FT_Init_FreeType");
  return forward(library);
}

FT_Error FT_Done_FreeType(FT_Library library) {
  ++faults.done_calls;
  static auto* forward = real<FT_Error(FT_Library)>("FT_Done_FreeType");
  const FT_Error result = forward(library);
  // The library is really shut down even when a failure is asked for. Only the result changes, so
  // the fault leaks nothing.
  return faults.fail_done ? FT_Err_Invalid_Library_Handle : result;
}

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height) {
  ++faults.set_size_calls;
  if (faults.fail_set_size) return FT_Err_Invalid_Pixel_Size;
  static auto* forward = real<FT_Error(FT_Face, FT_UInt, FT_UInt)>("FT_Set_Pixel_Sizes");
  return forward(face, width, height);
}

FT_Error FT_Load_Char(FT_Face face, FT_ULong code, FT_Int32 flags) {
  if (faults.fail_load_char) return FT_Err_Invalid_Glyph_Index;
  static auto* forward = real<FT_Error(FT_Face, FT_ULong, FT_Int32)>("FT_Load_Char");
  const FT_Error result = forward(face, code, flags);
  // Alters the bitmap in the face's glyph slot, which the next successful load fills again, so
  // changes do not add up over several loads.
  if (result == 0 && faults.flip_bitmaps) flip_rows(face->glyph->bitmap);
  if (result == 0 && faults.shorten_pitch) --face->glyph->bitmap.pitch;
  return result;
}

}  // extern "C"

namespace corvane {
namespace {

// A file that cannot be opened gives an empty string and no error. SetUp checks for that.
std::string read_font() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Other exception types pass through and fail the test. The text in brackets stands for an action
// that ended normally and matches none of the expected messages.
std::string runtime_error_text(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no runtime_error)";
}

class FreetypeFace : public ::testing::Test {
 protected:
  void SetUp() override {
    faults = {};
    font = read_font();
    // A fatal failure in SetUp keeps the test body from running, so a missing font gives this one
    // message instead of misleading ones from each check.
    ASSERT_FALSE(font.empty()) << "DejaVuSans.ttf (fonts-dejavu-core) is missing";
  }
  void TearDown() override { faults = {}; }
  std::string font;
};

TEST_F(FreetypeFace, RefusesBytesThatAreNotAFontAndReleasesTheLibrary) {
  // The library is started before the bytes are judged. No destructor runs for a face whose
  // constructor throws, so the constructor's own cleanup must stop the library, and the reset in
  // the loop lets each input show exactly one start and one stop.
  for (const std::string& bytes : {std::string(), std::string("definitely not a font file")}) {
    faults = {};
    EXPECT_EQ(runtime_error_text([&] { freetype_face face(bytes); }), "Unable to load font");
    EXPECT_EQ(faults.init_calls, 1);
    EXPECT_EQ(faults.done_calls, 1);
  }
}

TEST_F(FreetypeFace, MetricsComeFromTheBoundingBoxAndAreCachedPerSize) {
  freetype_face face(font);
  // Nothing is set for size 0 before any other size.
  EXPECT_EQ(face.ascent(0), 0);
  EXPECT_EQ(face.descent(0), 0);
  EXPECT_EQ(face.line_height(0), 0);
  EXPECT_EQ(faults.set_size_calls, 0);

  // DejaVu Sans: bounding box -948 to 2524 and height 2384 in 2048 units per
  // em (its ascender, 1901, would give 15 at 16 px).
  struct size_case {
    int px, ascent, descent, line_height, set_size_calls;
  };
  // At 32 px the ascent is 2524 * 32 / 2048 = 39.4 and becomes 40, the line height 2384 * 32 /
  // 2048 = 37.25 becomes 38, but the descent 948 * 32 / 2048 = 14.8 is cut to 14. The last row
  // returns to 16 and costs a third call: only the latest size is remembered, not every size used.
  const size_case cases[] = {{16, 20, 7, 19, 1}, {32, 40, 14, 38, 2}, {16, 20, 7, 19, 3}};
  for (const size_case& c : cases) {
    EXPECT_EQ(face.ascent(c.px), c.ascent) << c.px;
    EXPECT_EQ(face.descent(c.px), c.descent) << c.px;
    EXPECT_EQ(face.line_height(c.px), c.line_height) << c.px;
    // Shares the size already set for the metrics, so four questions in a row cost one call.
    face.advance(c.px, 'A');
    EXPECT_EQ(faults.set_size_calls, c.set_size_calls) << c.px;
  }
}

TEST_F(FreetypeFace, AFailedSizeKeepsTheLastSizeAndItsMetrics) {
  freetype_face face(font);
  EXPECT_EQ(face.ascent(16), 20);
  faults.fail_set_size = true;
  EXPECT_EQ(runtime_error_text([&] { face.ascent(20); }), "Unable to set font size");
  EXPECT_EQ(runtime_error_text([&] { face.set_size(20); }), "Unable to set font size");
  faults.fail_set_size = false;
  EXPECT_EQ(runtime_error_text([&] { face.set_size(-1); }), "Unable to set font size");
  // Taken after the failures, because the attempts themselves may count. That 16 then needs no new
  // call shows that neither 20 nor -1 replaced it as the current size.
  const int calls = faults.set_size_calls;
  EXPECT_EQ(face.ascent(16), 20);
  EXPECT_EQ(faults.set_size_calls, calls);
}

TEST_F(FreetypeFace, RendersCoverageRelativeToThePenOnTheBaseline) {
  freetype_face face(font);
  EXPECT_EQ(face.advance(16, 'A'), 11);

  const byte_array a = face.render_glyph(16, 'A');
  // 11 x 12 pixels standing on the baseline, starting at the pen.
  EXPECT_EQ(face.glyph_rect(16, 'A'), (int_rect{0, -12, 11, 0}));
  // ASSERT, because the pixels below are read by these coordinates. y grows downwards with 0 on
  // the baseline and the upper ends are exclusive, so the rows are -12 to -1 and (10, -1) is the
  // lower right pixel.
  ASSERT_EQ((int_rect{a.x0(), a.y0(), a.x1(), a.y1()}), (int_rect{0, -12, 11, 0}));
  // The apex is at the top in the middle, the feet at the bottom corners.
  EXPECT_GT(a(5, -12), 0);
  EXPECT_EQ(a(0, -12), 0);
  EXPECT_GT(a(0, -1), 0);
  EXPECT_GT(a(10, -1), 0);
  EXPECT_EQ(a(5, -1), 0);

  // A descender reaches below the baseline.
  EXPECT_GT(face.glyph_rect(16, 'g').y1, 0);
}

TEST_F(FreetypeFace, ASpaceHasNoPixelsButAnAdvance) {
  freetype_face face(font);
  EXPECT_TRUE(face.render_glyph(16, ' ').empty());
  EXPECT_EQ(face.glyph_rect(16, ' '), (int_rect{0, 0, 0, 0}));
  EXPECT_GT(face.advance(16, ' '), 0);
}

TEST_F(FreetypeFace, ReadsBitmapsStoredBottomUp) {
  freetype_face face(font);
  // The top and bottom of an 'R' differ, so rows taken in memory order without regard to the
  // pitch's sign would give another picture.
  const byte_array down = face.render_glyph(24, 'R');
  faults.flip_bitmaps = true;
  const byte_array up = face.render_glyph(24, 'R');
  EXPECT_TRUE(up == down);
}

TEST_F(FreetypeFace, ABitmapGlyphWithASizeButNoPixelsIsEmpty) {
  freetype_face face(testing::one_glyph_bdf(8, 10));
  EXPECT_TRUE(face.render_glyph(10, 'a').empty());
  EXPECT_EQ(face.glyph_rect(10, 'a'), (int_rect{0, 0, 0, 0}));
  EXPECT_EQ(face.advance(10, 'a'), 8);
}

// A 10-pixel glyph may span 56 pixels (4 ems and 16 pixels) either way.
TEST_F(FreetypeFace, AGlyphLargerThanAnyOfItsSizeIsEmpty) {
  // Eight hex digits are 32 set pixels in a row. Each case takes as many of the 57 rows as its
  // height says.
  const std::vector<std::string> rows(57, "FFFFFFFF");
  // 56 rows are exactly the limit of 4 * 10 + 16 and are drawn. 57 is one too many, once as height
  // and once as width.
  for (const auto& [width, height, drawn] :
       std::vector<std::tuple<int, int, bool>>{{32, 56, true}, {32, 57, false}, {57, 10, false}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    freetype_face face(testing::one_glyph_bdf(width, height, {rows.begin(), rows.begin() + height}));
    const byte_array a = face.render_glyph(10, 'a');
    EXPECT_EQ(a.empty(), !drawn);
    if (drawn) {
      EXPECT_EQ((int_rect{a.x0(), a.y0(), a.x1(), a.y1()}), (int_rect{0, -height, width, 0}));
    }
    // The advance comes from the font's metrics and not from the bitmap, so it is 8 for each width
    // here, also when the glyph is not drawn.
    EXPECT_EQ(face.advance(10, 'a'), 8);
  }
}

TEST_F(FreetypeFace, RowsShorterThanTheirPixelsAreRefused) {
  freetype_face face(font);
  // The 'A' is 11 pixels wide, so rows only 10 bytes apart would overlap and each would begin
  // inside the one before.
  faults.shorten_pitch = true;
  EXPECT_EQ(runtime_error_text([&] { face.render_glyph(16, 'A'); }), "Unable to load glyph");
}

TEST_F(FreetypeFace, EveryGlyphOperationReportsAGlyphThatDoesNotLoad) {
  freetype_face face(font);
  faults.fail_load_char = true;
  // Setting the size still works here, so the common message shows that each operation gets as far
  // as loading the glyph and does not carry on with an old one.
  const std::function<void()> operations[] = {
      [&] { face.load_glyph(16, 'A'); },
      [&] { face.advance(16, 'A'); },
      [&] { face.render_glyph(16, 'A'); },
      [&] { face.glyph_rect(16, 'A'); },
  };
  for (const auto& operation : operations) EXPECT_EQ(runtime_error_text(operation), "Unable to load glyph");
}

TEST_F(FreetypeFace, TheLibraryLivesAsLongAsSomeFaceAndStartsAgain) {
  {
    // Faces share one running library: the second finds it started, and it stops when the last
    // face of the block is gone.
    freetype_face first(font);
    freetype_face second(font);
    EXPECT_EQ(faults.init_calls, 1);
  }
  EXPECT_EQ(faults.done_calls, 1);
  {
    // Once stopped, the library is not kept for reuse, so a later face has to start it from the
    // beginning.
    freetype_face later(font);
    EXPECT_EQ(faults.init_calls, 2);
  }
  EXPECT_EQ(faults.done_calls, 2);
}

TEST_F(FreetypeFace, ReportsALibraryThatWillNotStartOrStop) {
  faults.fail_init = true;
  EXPECT_EQ(runtime_error_text([&] { freetype_face face(font); }), "Unable to load freetype library");
  faults.fail_init = false;

  testing::log_capture log;
  // The stop happens as the face is destroyed, where throwing could end the program, so the
  // failure goes to the log. The face can be made at all only because the failed start above left
  // no half-started library behind.
  faults.fail_done = true;
  { freetype_face face(font); }
  EXPECT_TRUE(log.contains(log_error, "Unable to shut down freetype library"));
}

}  // namespace
}  // namespace corvane
