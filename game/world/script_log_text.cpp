#include "game/world/script_log_text.hpp"

#include <cctype>
#include <cstddef>

#include <boost/format.hpp>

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
      if (number > max_log_format_number) throw scripting_error("Script value too large");
    }
    i = end;
  }
}

}  // namespace

std::string script_log_text(const std::vector<value>& args) {
  const std::string format = text_argument(args, 0);
  check_conversion_numbers(format);
  boost::format line(format);
  std::size_t length = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string text = args[i].to_string();
    length += text.size();
    check_string_length(length);
    line % text;
  }
  return line.str();
}

}  // namespace corvane::vantrel
