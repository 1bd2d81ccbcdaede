// Boost.Format front ends of the log. Boost.Format's errors (a malformed
// format text, too few or too many arguments) leave the call unlogged.
#pragma once

#include <locale>
#include <string>
#include <utility>

#include <boost/format.hpp>

#include "util/log.hpp"

namespace corvane {

// Formats with the classic locale, so numbers never carry grouping.
template <typename... Args>
std::string format_string(const std::string& format, Args&&... args) {
  boost::format f(format, std::locale::classic());
  (f % ... % std::forward<Args>(args));
  return f.str();
}

// Formats with the global locale and logs. Dropped levels format nothing.
template <typename... Args>
void log_format(int level, const std::string& format, Args&&... args) {
  if (level >= log_null) return;
  boost::format f(format);
  (f % ... % std::forward<Args>(args));
  log(level, f.str());
}

// Logs at level 4:  error_log("Bad file: %s", name);
// A format text alone is logged as it stands ("%d" and "%%" stay unchanged).
struct error_log_t {
  template <typename... Args>
  const error_log_t& operator()(const std::string& format, Args&&... args) const {
    if constexpr (sizeof...(Args) == 0)
      log(log_error, format);
    else
      log_format(log_error, format, std::forward<Args>(args)...);
    return *this;
  }
};

inline constexpr error_log_t error_log{};

}  // namespace corvane
