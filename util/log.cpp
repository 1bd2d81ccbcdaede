#include "util/log.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/format.hpp>

#include "util/platform/console.hpp"

namespace corvane {

namespace {

constexpr const char* level_tags[8] = {"trc", "dbg", "nfo", "wrn", "err", "crt", "raw", "nul"};

// Indentation per level 0..6; changed by log_section on the main thread only.
int indentation[7] = {};

// Never destroyed: writer threads and exit handlers log after static
// destruction has begun.
std::mutex& log_mutex() {
  static std::mutex* const mutex = new std::mutex;
  return *mutex;
}

// The sinks, in order of registration. Torn down at exit; after that, lines
// reach only the console.
struct sink_list {
  std::vector<logger*> sinks;
  static inline bool closed = false;
  ~sink_list() { closed = true; }
};

sink_list& sinks() {
  static sink_list list;
  return list;
}

std::string build_line(int level, const std::string& text) {
  if (level == log_raw) {
    if (!text.empty() && text.back() != '\n') return text + "\n";
    return text;
  }
  const std::string indent(static_cast<std::size_t>(2 * indentation[level]), ' ');
  const auto now = boost::posix_time::second_clock::local_time();
  return (boost::format("[%s %s] %s%s\n") % boost::posix_time::to_simple_string(now) % level_tags[level] % indent %
          text)
      .str();
}

}  // namespace

void severe_log_hook() {}

void log(int level, const std::string& text) {
  if (level == log_null) return;
  if (level > log_warning) severe_log_hook();
  sink_list& list = sinks();
  std::lock_guard<std::mutex> lock(log_mutex());
  const std::string line = build_line(level, text);
  platform::console_write_line(level, line);
  if (sink_list::closed) {
    platform::console_write_line(log_raw, "(Log files are already closed.)\n");
    return;
  }
  for (logger* sink : list.sinks) sink->write(level, line);
}

void logger::set_registered(bool registered) {
  if (registered == registered_) return;
  sink_list& list = sinks();
  std::lock_guard<std::mutex> lock(log_mutex());
  registered_ = registered;
  if (sink_list::closed) return;
  if (registered)
    list.sinks.push_back(this);
  else
    list.sinks.erase(std::remove(list.sinks.begin(), list.sinks.end(), this), list.sinks.end());
}

log_section::log_section(int level_) : level(level_) {
  for (int l = 0; l <= std::min(level, 6); ++l) ++indentation[l];
}

log_section::~log_section() {
  for (int l = 0; l <= std::min(level, 6); ++l) --indentation[l];
}

}  // namespace corvane
