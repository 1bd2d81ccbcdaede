/*
 * Draws a sheet of equally sized pictures from a text description and encodes a sheet as PNG.
 * draw_art_sheet reads the description line by line and picks the action by the first word; the
 * drawing itself happens in art_cells, on the picture added last. The cell size must come first,
 * and the palette and an open "pixels" block carry over from line to line. A bad line throws, so
 * no partial sheet is returned. At the end the pictures are laid out row by row, left to right.
 */
#include "tools/content/art_sheet.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "tools/content/description_text.hpp"
#include "util/freetype_face.hpp"
#include "util/image/png.hpp"

namespace corvane::content {

namespace {

// The top byte is transparency, not opacity: 0xff is fully clear and 0 is opaque.
constexpr std::uint32_t transparent = 0xff000000;
// Also bounds coordinates on both sides of zero, so a difference is at most 16384 and a product
// such as those in line() at most 2^28, which fits an int.
constexpr int largest_side = 8192;

// `colour` (premultiplied, 0xTTRRGGBB) at `coverage` 0..255 over `under`.
std::uint32_t blend(std::uint32_t under, std::uint32_t colour, int coverage) {
  const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xff); };
  // Opaque white at coverage 128 over a clear pixel: opacity 128, kept 127, transparency 255 - 128
  // = 127 and each colour channel 128, so 0x7f808080.
  const int opacity = (255 - channel(colour, 24)) * coverage / 255;
  const int kept = 255 - opacity;  // of what lies under
  const int under_opacity = 255 - channel(under, 24);
  std::uint32_t out = static_cast<std::uint32_t>(255 - (opacity + under_opacity * kept / 255)) << 24;
  // The colour is scaled by coverage alone, as premultiplied channels already carry their opacity.
  // For such input the two terms are at most `opacity` and `kept`, so their sum stays within 255.
  for (const int shift : {16, 8, 0})
    out |= static_cast<std::uint32_t>(channel(colour, shift) * coverage / 255 + channel(under, shift) * kept / 255)
           << shift;
  return out;
}

// The pictures drawn so far and the operations on them. The glyphs and the lettering face are
// borrowed and must outlive the object; the face may be null as long as no lettering is drawn.
class art_cells {
 public:
  art_cells(const bitmap_font_glyphs& glyphs, freetype_face* lettering_face)
      : glyphs(glyphs), lettering_face(lettering_face) {}

  // A width of 0 means that no "cell" line has been read yet.
  int width = 0, height = 0, columns = 8;
  // Each picture is width * height pixels, row by row. Adding one may move the others, so a
  // reference from current() must not be used after add().
  std::vector<std::vector<std::uint32_t>> cells;
  std::map<char, std::uint32_t> palette;

  void add(const description_line& line, std::vector<std::uint32_t> pixels) {
    // Rows needed once this picture is in, rounded up: with 8 columns and 8 pictures present, (9 +
    // 7) / 8 = 2. Checked before the picture is stored.
    const std::size_t rows = (cells.size() + 1 + columns - 1) / columns;
    if (static_cast<std::int64_t>(rows) * height > largest_side) throw_line_error(line, "sheet too large");
    cells.push_back(std::move(pixels));
  }
  std::vector<std::uint32_t>& current(const description_line& line) {
    if (cells.empty()) throw_line_error(line, "drawing before the first 'picture'");
    return cells.back();
  }

  // Drops pixels outside the picture, so shapes may overhang its edges. It replaces the old pixel,
  // transparency included, rather than blending.
  void put(std::vector<std::uint32_t>& cell, int x, int y, std::uint32_t colour) const {
    if (x >= 0 && y >= 0 && x < width && y < height) cell[static_cast<std::size_t>(y) * width + x] = colour;
  }
  void rect(std::vector<std::uint32_t>& cell, int x, int y, int w, int h, std::uint32_t colour) const {
    // Clipping the loop bounds keeps the work within the picture however far the rectangle
    // reaches.
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
      for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) put(cell, i, j, colour);
  }
  void line(std::vector<std::uint32_t>& cell, int x0, int y0, int x1, int y1, std::uint32_t colour) const {
    // At least one step, so that a line of a single point does not divide by zero. From (0, 0) to
    // (4, 2) there are 4 steps with y = 0, 0, 1, 1, 2.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int s = 0; s <= steps; ++s)
      put(cell, x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps, colour);
  }
  void ellipse(std::vector<std::uint32_t>& cell, int x, int y, int w, int h, std::uint32_t colour) const {
    // Pixel centres inside the ellipse of the rectangle, in doubled units.
    const std::int64_t cx = 2 * std::int64_t{x} + w, cy = 2 * std::int64_t{y} + h;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        const std::int64_t dx = 2 * std::int64_t{i} + 1 - cx, dy = 2 * std::int64_t{j} + 1 - cy;
        // The ellipse equation multiplied out to avoid division; in doubled units the half axes
        // are w and h. In a 4x4 box the corner has dx = dy = -3 and 288 > 256, so it stays out,
        // while its neighbour with dx = -1 gives 160 and is drawn. With sides up to 8192 the sums
        // stay near 2^53.
        if (dx * dx * h * h + dy * dy * w * w <= std::int64_t{w} * w * h * h) put(cell, i, j, colour);
      }
  }
  // Even-odd fill of the pixel centres inside the closed outline.
  void polygon(std::vector<std::uint32_t>& cell, const std::vector<std::pair<int, int>>& points,
               std::uint32_t colour) const {
    for (int j = 0; j < height; ++j) {
      // Doubled pixel centres are odd and doubled corners even, so a row of centres never passes
      // exactly through a corner.
      const std::int64_t py = 2 * std::int64_t{j} + 1;
      for (int i = 0; i < width; ++i) {
        const std::int64_t px = 2 * std::int64_t{i} + 1;
        bool inside = false;
        // `l` trails `k` and starts at the last point, which closes the outline. There must be at
        // least one point, or size() - 1 wraps around.
        for (std::size_t k = 0, l = points.size() - 1; k < points.size(); l = k++) {
          const std::int64_t xk = 2 * std::int64_t{points[k].first}, yk = 2 * std::int64_t{points[k].second};
          const std::int64_t xl = 2 * std::int64_t{points[l].first}, yl = 2 * std::int64_t{points[l].second};
          // Both ends on the same side of the row: no crossing. This also skips horizontal edges,
          // which have no single crossing point.
          if ((yk > py) == (yl > py)) continue;
          // px left of the edge's crossing at height py, without division.
          const std::int64_t cross = (xl - xk) * (py - yk) - (px - xk) * (yl - yk);
          // The sign of `cross` depends on the edge's direction, hence the two cases. For an edge
          // from (4, 0) to (4, 4), pixel 3 of row 0 has cross = 8 and toggles, pixel 4 has -8 and
          // does not.
          if ((yl > yk) ? cross > 0 : cross < 0) inside = !inside;
        }
        if (inside) put(cell, i, j, colour);
      }
    }
  }
  // Swaps left and right in place.
  void mirror(std::vector<std::uint32_t>& cell) const {
    for (int j = 0; j < height; ++j) {
      const auto row = cell.begin() + static_cast<std::ptrdiff_t>(j) * width;
      std::reverse(row, row + width);
    }
  }
  // FreeType's coverage of the lettering font, the top of the ascent at y.
  void lettering(const description_line& line, std::vector<std::uint32_t>& cell, int x, int y, int size,
                 std::uint32_t colour, const std::string& s) const {
    if (!lettering_face) throw_line_error(line, "no lettering font");
    // Glyph rows are relative to the baseline, so row -ascent lands on y.
    const int baseline = y + lettering_face->ascent(size);
    for (const char c : s) {
      // The cast keeps bytes above 127 from turning negative. Each byte is a character code of its
      // own; UTF-8 sequences are not put together.
      const unsigned int code = static_cast<unsigned char>(c);
      const byte_array coverage = lettering_face->render_glyph(size, code);
      for (int gy = coverage.y0(); gy < coverage.y1(); ++gy)
        for (int gx = coverage.x0(); gx < coverage.x1(); ++gx) {
          const int px = x + gx, py = baseline + gy;
          if (px >= 0 && py >= 0 && px < width && py < height && coverage(gx, gy) > 0) {
            // Blends instead of calling put(), so partly covered edge pixels mix with what is
            // already drawn.
            std::uint32_t& pixel = cell[static_cast<std::size_t>(py) * width + px];
            pixel = blend(pixel, colour, coverage(gx, gy));
          }
        }
      x += lettering_face->advance(size, code);
    }
  }
  // Characters sit on a fixed 8-pixel grid, and each inked dot becomes a square of `scale` pixels:
  // at scale 2 the third character starts at x + 32.
  void text(std::vector<std::uint32_t>& cell, int x, int y, int scale, std::uint32_t colour, const std::string& s) const {
    for (std::size_t k = 0; k < s.size(); ++k) {
      const int code = static_cast<unsigned char>(s[k]);
      for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx)
          if (glyphs.ink(code, gx, gy))
            rect(cell, x + (static_cast<int>(k) * 8 + gx) * scale, y + gy * scale, scale, scale, colour);
    }
  }

 private:
  const bitmap_font_glyphs& glyphs;
  freetype_face* lettering_face;
};

int scale_word(const description_line& line, const std::string& word) {
  const int scale = int_word(line, word);
  if (scale < 1 || scale > 64) throw_line_error(line, "scale outside 1..64");
  return scale;
}

// Shape sizes bounded so that no arithmetic on them can overflow.
int coordinate_word(const description_line& line, const std::string& word) {
  const int value = int_word(line, word);
  // Negative values are allowed so that a shape can start left of or above the picture and be
  // clipped.
  if (value < -largest_side || value > largest_side) throw_line_error(line, "coordinate outside the sheet's reach");
  return value;
}

// The words after `first`, joined by single spaces.
std::string words_from(const std::vector<std::string>& w, std::size_t first) {
  // w[first] must exist; the callers require six words before passing 5.
  std::string joined = w[first];
  for (std::size_t i = first + 1; i < w.size(); ++i) joined += " " + w[i];
  return joined;
}

}  // namespace

pixel_array draw_art_sheet(const std::string& description, const bitmap_font_glyphs& glyphs,
                           freetype_face* lettering_face) {
  art_cells art(glyphs, lettering_face);
  // Inside a "pixels" block: where its next row goes.
  std::optional<std::pair<int, int>> pixel_row;
  const std::vector<description_line> lines = description_lines(description);
  for (const description_line& line : lines) {
    // Blank lines are skipped inside a "pixels" block too and do not move its row down.
    if (line.words.empty()) continue;
    const std::vector<std::string>& w = line.words;
    // Comes before the keywords: inside a block a word such as "fill" is a row of pixels, and only
    // "end" is special.
    if (pixel_row) {
      if (w[0] == "end") {
        expect_words(line, 1, 1);
        pixel_row.reset();
        continue;
      }
      expect_words(line, 1, 1);
      auto& cell = art.current(line);
      for (std::size_t i = 0; i < w[0].size(); ++i) {
        // A dot leaves the pixel below as it is, which is why the palette refuses '.' as an entry.
        if (w[0][i] == '.') continue;
        const auto colour = art.palette.find(w[0][i]);
        if (colour == art.palette.end()) throw_line_error(line, std::string("no palette colour '") + w[0][i] + "'");
        art.put(cell, pixel_row->first + static_cast<int>(i), pixel_row->second, colour->second);
      }
      ++pixel_row->second;
      continue;
    }
    const std::string& key = w[0];
    const auto n = [&](std::size_t i) { return coordinate_word(line, w[i]); };
    // Accepted once only: the size of stored pictures depends on it, and a second "cell" ends up
    // as an unknown entry.
    if (key == "cell" && art.width == 0) {
      expect_words(line, 3, 3);
      art.width = n(1);
      art.height = n(2);
      if (art.width < 1 || art.height < 1) throw_line_error(line, "cell size below 1");
    } else if (art.width == 0) {
      throw_line_error(line, "the description must start with 'cell WIDTH HEIGHT'");
    } else if (key == "columns" && art.cells.empty()) {
      // Possible only before the first picture, since add() has by then used the column count for
      // its height check.
      expect_words(line, 2, 2);
      art.columns = n(1);
      if (art.columns < 1 || static_cast<std::int64_t>(art.columns) * art.width > largest_side)
        throw_line_error(line, "columns outside the sheet's reach");
    } else if (key == "picture") {
      expect_words(line, 1, 1);
      art.add(line, std::vector<std::uint32_t>(static_cast<std::size_t>(art.width) * art.height, transparent));
    } else if (key == "copy") {
      expect_words(line, 1, 1);
      // add() takes the pixels by value, so the copy is complete before the list can grow and move
      // its pictures.
      art.add(line, art.current(line));
    } else if (key == "numbered") {
      expect_words(line, 6, 6);
      const int count = n(1);
      if (count < 1) throw_line_error(line, "count below 1");
      // A copy, because each add() may move the pictures and because every number must go on the
      // unnumbered original. A count of 3 appends three pictures marked 0, 1 and 2 after the
      // original.
      const std::vector<std::uint32_t> base = art.current(line);
      const int scale = scale_word(line, w[4]);
      const std::uint32_t colour = colour_word(line, w[5]);
      for (int i = 0; i < count; ++i) {
        art.add(line, base);
        art.text(art.cells.back(), n(2), n(3), scale, colour, std::to_string(i));
      }
    } else if (key == "fill") {
      expect_words(line, 2, 2);
      std::ranges::fill(art.current(line), colour_word(line, w[1]));
    } else if (key == "rect" || key == "frame" || key == "ellipse") {
      expect_words(line, 6, 6);
      auto& cell = art.current(line);
      const int x = n(1), y = n(2), width = n(3), height = n(4);
      const std::uint32_t colour = colour_word(line, w[5]);
      if (width < 0 || height < 0) throw_line_error(line, "negative size");
      if (key == "rect") {
        art.rect(cell, x, y, width, height, colour);
      } else if (key == "ellipse") {
        art.ellipse(cell, x, y, width, height, colour);
      } else if (width > 0 && height > 0) {
        // Four bars one pixel thick. An empty size is kept out, as with width 0 the right bar
        // would land at x - 1.
        art.rect(cell, x, y, width, 1, colour);
        art.rect(cell, x, y + height - 1, width, 1, colour);
        art.rect(cell, x, y, 1, height, colour);
        art.rect(cell, x + width - 1, y, 1, height, colour);
      }
    } else if (key == "line") {
      expect_words(line, 6, 6);
      art.line(art.current(line), n(1), n(2), n(3), n(4), colour_word(line, w[5]));
    } else if (key == "text") {
      expect_words(line, 6, std::string::npos);
      art.text(art.current(line), n(1), n(2), scale_word(line, w[3]), colour_word(line, w[4]), words_from(w, 5));
    } else if (key == "lettering") {
      expect_words(line, 6, std::string::npos);
      const int size = n(3);
      if (size < 4 || size > 256) throw_line_error(line, "size outside 4..256");
      art.lettering(line, art.current(line), n(1), n(2), size, colour_word(line, w[4]), words_from(w, 5));
    } else if (key == "polygon") {
      // The keyword, the colour and three x y pairs make 8 words; further points add two each, so
      // the count stays even.
      if (w.size() < 8 || w.size() % 2 != 0)
        throw_line_error(line, "a polygon takes a colour and three or more points");
      std::vector<std::pair<int, int>> points;
      for (std::size_t i = 2; i < w.size(); i += 2) points.emplace_back(n(i), n(i + 1));
      art.polygon(art.current(line), points, colour_word(line, w[1]));
    } else if (key == "mirror") {
      expect_words(line, 1, 1);
      art.mirror(art.current(line));
    } else if (key == "palette") {
      expect_words(line, 3, 3);
      if (w[1].size() != 1 || w[1] == ".") throw_line_error(line, "a palette entry is one character other than '.'");
      // A repeated character replaces the earlier colour for later rows; pixels already drawn keep
      // theirs.
      art.palette[w[1][0]] = colour_word(line, w[2]);
    } else if (key == "pixels") {
      expect_words(line, 3, 3);
      // Called only for its check, so that a missing picture is reported at this line and not at
      // the first row.
      art.current(line);
      pixel_row.emplace(n(1), n(2));
    } else {
      throw_line_error(line, "unknown art entry '" + key + "'");
    }
  }
  // An open block implies at least one line, so back() is valid.
  if (pixel_row) throw_line_error(lines.back(), "a 'pixels' block without its 'end'");
  if (art.cells.empty()) throw std::invalid_argument("the description draws no picture");
  // Fewer pictures than columns make a narrower sheet: 3 pictures with 8 columns are 3 wide.
  const int columns = std::min<int>(art.columns, static_cast<int>(art.cells.size()));
  const int rows = static_cast<int>((art.cells.size() + columns - 1) / columns);
  pixel_array sheet(0, 0, columns * art.width, rows * art.height);
  // The last row may have slots without a picture, which the copying below does not touch; they
  // stay clear.
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) sheet(x, y) = transparent;
  for (std::size_t c = 0; c < art.cells.size(); ++c) {
    // With 8 columns, picture 9 goes to column 1 of row 1.
    const int left = static_cast<int>(c % columns) * art.width, top = static_cast<int>(c / columns) * art.height;
    for (int y = 0; y < art.height; ++y)
      for (int x = 0; x < art.width; ++x) sheet(left + x, top + y) = art.cells[c][static_cast<std::size_t>(y) * art.width + x];
  }
  return sheet;
}

std::string art_sheet_png(const pixel_array& sheet) {
  image_properties properties;
  // A constant, so the time of the run does not enter the image's properties.
  properties.modification_time = boost::posix_time::ptime(boost::gregorian::date(2026, 1, 1));
  return encode_png(sheet, properties);
}

}  // namespace corvane::content
