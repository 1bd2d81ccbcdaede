#include "util/i18n/istring.hpp"

#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>

#include "util/exception.hpp"

namespace corvane {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_style_letter(char c) { return c >= 'a' && c <= 'z'; }

// One pass over a translated text, writing the result.
class placeholder_pass {
 public:
  placeholder_pass(const istring& owner, const string_table& table, const std::string& text)
      : owner(owner), table(table), text(text) {}

  // The result, or nothing when a "%&N" lacks its "[".
  std::optional<std::string> run() {
    while (pos < text.size()) {
      if (text[pos] != '%') {
        if (!suppressed) out << text[pos];
        ++pos;
        continue;
      }
      ++pos;
      if (pos == text.size()) break;  // a trailing "%" is dropped
      if (!directive(text[pos])) return std::nullopt;
      suppressed = any_unselected();
    }
    return std::move(out).str();
  }

 private:
  // false for a malformed choice.
  bool directive(char kind) {
    if (is_digit(kind)) {
      numbered();
      return true;
    }
    ++pos;
    switch (kind) {
      case '%':
        if (!suppressed) out << '%';
        break;
      case 's':
        if (!suppressed) out << argument(next_argument++);
        break;
      case '&':
        return open_choice();
      case '|':
        if (!choices.empty()) ++choices.back().alternative;
        break;
      case ']':
        if (!choices.empty()) choices.pop_back();
        break;
      default:
        break;
    }
    return true;
  }

  // "%N" or "%N#style"; pos is at the first digit.
  void numbered() {
    const std::size_t index = read_number();
    if (pos < text.size() && text[pos] == '#') {
      const std::size_t style_begin = ++pos;
      while (pos < text.size() && is_style_letter(text[pos])) ++pos;
      if (suppressed) return;
      const qstring style = qstring::intern(text.substr(style_begin, pos - style_begin));
      out << ordinal{number_argument(index), table.language(), style};
      return;
    }
    if (!suppressed) out << argument(index - 1);
  }

  // "%&N[": evaluated even inside an unselected alternative, so that its
  // "%|" and "%]" pair up with it.
  bool open_choice() {
    const std::size_t index = read_number();
    const int value = number_argument(index);
    if (pos >= text.size() || text[pos] != '[') return false;
    ++pos;
    choices.push_back({0, plural_index(value, table.language())});
    return true;
  }

  // Decimal digits at pos; saturates, so an absurd number is simply an
  // argument that does not exist. No digits read as 0.
  std::size_t read_number() {
    constexpr std::size_t limit = std::numeric_limits<std::size_t>::max();
    std::size_t value = 0;
    for (; pos < text.size() && is_digit(text[pos]); ++pos) {
      const auto digit = static_cast<std::size_t>(text[pos] - '0');
      value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return value;
  }

  // Index from 0; range-checked.
  qstring argument(std::size_t index) const { return owner.args.at(index)(table); }
  // Argument N counted from 1, read as an int.
  int number_argument(std::size_t n) const { return boost::lexical_cast<int>(argument(n - 1)); }

  bool any_unselected() const {
    for (const choice& c : choices)
      if (c.alternative != c.selected) return true;
    return false;
  }

  struct choice {
    int alternative;
    int selected;
  };

  const istring& owner;
  const string_table& table;
  const std::string& text;
  std::size_t pos = 0;
  std::size_t next_argument = 0;
  // Open choices, innermost last. Output is suppressed while any of them is
  // outside its selected alternative.
  std::vector<choice> choices;
  bool suppressed = false;
  std::ostringstream out;
};

}  // namespace

istring::istring(const qstring& key) : key(key) {}

istring::istring(const char* key) : key(key) {}

istring& istring::add_argument(const istring& argument) {
  args.push_back(argument);
  return *this;
}

qstring istring::operator()(const string_table& table) const {
  const qstring& text = translate ? table.lookup(key, number) : key;
  if (args.empty()) return text;
  std::optional<std::string> result = placeholder_pass(*this, table, text).run();
  if (!result) BOOST_THROW_EXCEPTION(parse_error());
  return qstring::intern(std::move(*result));
}

std::ostream& operator<<(std::ostream& out, const istring& text) {
  return out << boost::format("_(\"%s\")") % text.key;
}

}  // namespace corvane
