#include "game/ui/formatted_text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>

#include "game/ui/lenient_utf8.hpp"
#include "game/ui/text_fixup.hpp"

namespace corvane::vantrel {

namespace {

constexpr char markup_open = '{';
constexpr char markup_close = '}';
// The six digits and the separator.
constexpr std::size_t markup_length = 7;
constexpr std::size_t markup_digits = 6;
constexpr int height_padding = 3;

// The text without markup, with the colour of each of its bytes.
struct coloured_text {
  std::string bytes;
  std::vector<int> colours;
};

// Stream extraction stops at the first byte that is no hexadecimal digit;
// with no digit at all the colour is 0. Extraction also takes a sign: a
// negative number is no colour (-1 would be the draw colour), so nothing
// is returned and the "{" is plain text.
std::optional<int> markup_colour(const std::string& digits) {
  std::istringstream in(digits);
  int colour = 0;
  in >> std::hex >> colour;
  if (in.fail()) return 0;
  if (colour < 0) return std::nullopt;
  return colour;
}

coloured_text strip_markup(const std::string& text) {
  coloured_text out;
  int colour = formatted_text::draw_colour;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::optional<int> markup =
        text[i] == markup_open ? markup_colour(text.substr(i + 1, markup_digits)) : std::nullopt;
    if (markup) {
      colour = *markup;
      // Never past the end of the text.
      i += std::min(markup_length, text.size() - i - 1);
    } else if (text[i] == markup_close) {
      colour = formatted_text::draw_colour;
    } else {
      out.bytes.push_back(text[i]);
      out.colours.push_back(colour);
    }
  }
  return out;
}

// The line pass: places the bytes of the current line, remembering where
// the line could be broken.
class line_breaker {
 public:
  line_breaker(font& f, int max_width, std::vector<formatted_text::line>& lines)
      : f(f), max_width(max_width), lines(lines) {}

  void run(const coloured_text& text) {
    lines.emplace_back();
    std::size_t i = 0;
    while (i < text.bytes.size()) {
      const char byte = text.bytes[i];
      if (byte == '\n') {
        end_line_at(pen + right_extent_of_last());
        new_line();
        ++i;
        continue;
      }
      if (byte != ' ')
        after_space = false;
      else if (!after_space) {
        // Before the space is placed: the break drops it.
        candidate = break_point{current().size() - 1, pen, current().back().text.size(), i};
        has_candidate = true;
        after_space = true;
      }
      const bool first_on_line = current().empty();
      place(byte, text.colours[i]);
      if (pen + std::max(f.advance(byte), f.right_extent(byte)) < max_width) {
        pen += f.advance(byte);
        ++i;
        continue;
      }
      i = wrap(i, first_on_line);
      i = text.bytes.find_first_not_of(' ', i);
      if (i == std::string::npos) i = text.bytes.size();
      new_line();
    }
    if (current().empty())
      lines.pop_back();
    else
      end_line_at(pen + right_extent_of_last());
  }

  int width = 0;

 private:
  struct break_point {
    std::size_t run_index = 0;
    int pen = 0;
    std::size_t run_length = 0;
    std::size_t text_index = 0;
  };

  formatted_text::line& current() { return lines.back(); }
  char last_byte() { return current().back().text.back(); }
  int right_extent_of_last() { return current().empty() ? 0 : f.right_extent(last_byte()); }

  void end_line_at(int end) {
    if (!current().empty()) width = std::max(width, end);
  }

  void new_line() {
    lines.emplace_back();
    pen = 0;
    has_candidate = false;
    after_space = true;
  }

  void place(char byte, int colour) {
    formatted_text::line& line = current();
    if (line.empty()) {
      pen = f.left_overhang(byte);
      line.push_back({std::string(1, byte), colour});
    } else if (line.back().colour == colour) {
      line.back().text.push_back(byte);
    } else {
      line.push_back({std::string(1, byte), colour});
    }
  }

  // Ends the full line whose last placed byte is text index i; returns
  // where the next line resumes.
  std::size_t wrap(std::size_t i, bool first_on_line) {
    formatted_text::line& line = current();
    int end = pen;
    std::size_t resume = i;
    if (has_candidate) {
      line.resize(candidate.run_index + 1);
      line.back().text.resize(candidate.run_length);
      end = candidate.pen;
      resume = candidate.text_index;
    } else if (first_on_line) {
      // Too wide for any line: alone on its own, or the pass would never
      // move on.
      end = pen + f.advance(line.back().text.back());
      resume = i + 1;
    } else {
      line.back().text.pop_back();
      if (line.back().text.empty()) line.pop_back();
    }
    const char last = last_byte();
    end_line_at(end - f.advance(last) + f.right_extent(last));
    return resume;
  }

  font& f;
  const int max_width;
  std::vector<formatted_text::line>& lines;
  int pen = 0;
  // The last place the line can break, while has_candidate. A plain value
  // rather than an optional: GCC 12 cannot follow an optional of it through
  // the loop and reports its fields uninitialised.
  break_point candidate;
  bool has_candidate = false;
  bool after_space = true;
};

}  // namespace

formatted_text::formatted_text(const std::string& text, int max_width, const boost::shared_ptr<font>& font)
    : font_(font) {
  line_breaker breaker(*font_, max_width, lines_);
  breaker.run(strip_markup(text));
  width_ = breaker.width;
  for (const line& l : lines_)
    for (const run& r : l) character_count_ += static_cast<int>(r.text.size());
}

int formatted_text::height() const {
  if (lines_.empty()) return 0;
  return font_->ascent() + font_->descent() + static_cast<int>(lines_.size() - 1) * font_->line_height() +
         height_padding;
}

void formatted_text::draw(int x, int y, int colour, int max_characters) const {
  if (max_characters < 0) max_characters = character_count_;
  int drawn = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const line& l = lines_[i];
    if (l.empty()) continue;
    int pen = font_->left_overhang(l.front().text.front());
    const int top = y + static_cast<int>(i) * font_->line_height();
    for (const run& r : l) {
      const int run_colour = r.colour == draw_colour ? colour
                                                     : static_cast<int>((static_cast<std::uint32_t>(r.colour) << 8) |
                                                                        (static_cast<std::uint32_t>(colour) & 0xff));
      const std::string precomposed = precompose_o_diaeresis(r.text);
      lenient_utf8_reader reader(precomposed);
      for (std::uint32_t code_point; reader.next(code_point);) {
        if (drawn >= max_characters) return;
        // The glyph of the low eight bits.
        const char code = static_cast<char>(code_point & 0xff);
        font_->draw_char(x + pen, top, code, run_colour);
        ++drawn;
        pen += font_->advance(code);
      }
    }
  }
}

std::string colour_quotes(const std::string& text, int colour) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%06x", static_cast<unsigned>(colour));
  std::string out;
  bool inside = false;
  for (const char c : text) {
    if (c != '"') {
      out.push_back(c);
      continue;
    }
    if (inside) {
      out += "\"}";
    } else {
      out += std::string(1, markup_open) + hex + ":\"";
    }
    inside = !inside;
  }
  return out;
}

}  // namespace corvane::vantrel
