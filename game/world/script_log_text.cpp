#include "game/world/script_log_text.hpp"

#include <cctype>
#include <cstddef>

#include <boost/format.hpp>

#include "game/script/run_budget.hpp"
#include "game/script/script_arguments.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/value_limits.hpp"

namespace corvane::vantrel {

namespace {

// Where the conversion that starts at the '%' at `start` ends: after its
// closing '|' in the %|...| form, else after its first letter or its
// closing '%' (the %N% form).
std::size_t conversion_end(const std::string& format, std::size_t start) {
  std::size_t i = start + 1;
  if (i < format.size() && format[i] == '|') {
    const std::size_t close = format.find('|', i + 1);
    return close == std::string::npos ? format.size() : close + 1;
  }
  for (; i < format.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(format[i])) || format[i] == '%') return i + 1;
  return format.size();
}

[[noreturn]] void too_long() { throw scripting_error("Script value too large"); }

// Every run of digits in the conversions of the format is at most the limit.
void check_conversion_numbers(const std::string& format) {
  for (std::size_t i = format.find('%'); i != std::string::npos; i = format.find('%', i)) {
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    const std::size_t end = conversion_end(format, i);
    long number = -1;  // none in progress
    for (std::size_t j = i + 1; j < end; ++j) {
      if (!std::isdigit(static_cast<unsigned char>(format[j]))) {
        number = -1;
        continue;
      }
      number = (number < 0 ? 0 : number) * 10 + (format[j] - '0');
      if (number > max_log_format_number) too_long();
    }
    i = end;
  }
}

// The bytes a conversion at the '%' at `start` may copy when it names its
// argument by position ("%N%", "%N$...", "%|N$...|"), as boost::format
// reads such a number: digits not led by 0, then '%' or '$'; 0 for one that
// takes the next argument in turn, or names none there is.
std::size_t positional_text_size(const std::string& format, std::size_t start,
                                 const std::vector<std::size_t>& text_sizes) {
  std::size_t i = start + 1;
  if (i < format.size() && format[i] == '|') ++i;
  if (i == format.size() || format[i] == '0' || !std::isdigit(static_cast<unsigned char>(format[i]))) return 0;
  std::size_t number = 0;
  for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i) {
    number = number * 10 + static_cast<std::size_t>(format[i] - '0');
    if (number > text_sizes.size()) return 0;
  }
  if (i == format.size() || (format[i] != '%' && format[i] != '$')) return 0;
  return number == 0 ? 0 : text_sizes[number - 1];
}

// At most how long the line can be: the format's own text, each argument's
// text once for the conversions that take the arguments in turn, the named
// argument's text again for every conversion that names one (a short format
// may name one argument thousands of times), and the widest padding for
// every conversion. Every '%' is counted as a conversion of both kinds, so
// no reading of the format makes the line longer than this.
std::size_t line_bound(const std::string& format, const std::vector<std::size_t>& text_sizes) {
  std::size_t bound = format.size();
  for (const std::size_t size : text_sizes) bound += size;
  for (std::size_t i = format.find('%'); i != std::string::npos; i = format.find('%', i + 1)) {
    bound += positional_text_size(format, i, text_sizes) + static_cast<std::size_t>(max_log_format_number);
    if (bound > max_string_length) too_long();
  }
  return bound;
}

// The conversions boost::format makes room for, counted as it counts them:
// one per '%' that is not half of "%%", the closing '%' of "%N%" skipped.
std::size_t conversion_count(const std::string& format) {
  std::size_t count = 0;
  for (std::size_t i = format.find('%'); i != std::string::npos; i = format.find('%', i)) {
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    ++count;
    ++i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    if (i < format.size() && format[i] == '%') ++i;
  }
  return count;
}

}  // namespace

std::string script_log_text(const std::vector<value>& args) {
  const std::string format = text_argument(args, 0);
  check_conversion_numbers(format);
  const std::size_t conversions = conversion_count(format);
  if (conversions > max_log_conversions) too_long();
  std::vector<std::string> texts;
  std::vector<std::size_t> text_sizes;
  std::size_t length = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    texts.push_back(args[i].to_string());
    text_sizes.push_back(texts.back().size());
    length += texts.back().size();
    check_string_length(length);
  }
  const std::size_t bound = line_bound(format, text_sizes);
  // The line is made twice over: a copy of each text in its conversion,
  // then the line itself (0.22 ns a byte in the Release build).
  take_steps(static_cast<long long>(conversions) * steps_per_log_conversion);
  take_steps_for_bytes(2 * bound);
  boost::format line(format);
  for (const std::string& text : texts) line % text;
  return line.str();
}

}  // namespace corvane::vantrel
