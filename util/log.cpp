#include "util/log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <locale>
#include <mutex>
#include <optional>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "util/log_clock.hpp"
#include "util/platform/console.hpp"

namespace corvane {

namespace {

constexpr const char* level_tags[8] = {"trc", "dbg", "nfo", "wrn", "err", "crt", "raw", "nul"};

// Indentation counters of the levels 0..6. Changed by log_section without the
// lock: sections belong to the main thread.
int indentation[7] = {};

boost::posix_time::ptime local_second_clock() { return boost::posix_time::second_clock::local_time(); }

// libstdc++ fills the narrow and widen tables of the shared ctype<char> facet
// on first use, without a lock, so Boost.Format on a writer thread would race
// with text parsed on the main thread. Filling them once during static
// initialisation, before any thread exists, leaves only reads for later.
[[maybe_unused]] const bool ctype_tables_filled = [] {
  const auto& ctype = std::use_facet<std::ctype<char>>(std::locale());
  char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
  char converted[256];
  ctype.narrow(bytes, bytes + 256, '\0', converted);
  for (const char c : bytes) ctype.narrow(c, '\0');
  ctype.widen(bytes, bytes + 256, converted);
  return true;
}();

std::atomic<log_clock> current_clock{&local_second_clock};

// Created on first use and never destroyed: writer threads and exit handlers
// log after static destruction has begun, and must still find a working
// mutex. At exit the sink list is emptied and `closed` set instead.
struct log_state {
  std::mutex mutex;
  // Not owned, in order of registration. Guarded by `mutex`.
  std::vector<logger*> sinks;
  // Set once at exit; from then on lines reach only the console. Guarded by `mutex`.
  bool closed = false;
  // The last stamp and its text, so a burst of lines within one second
  // formats it once. Guarded by `mutex`.
  std::optional<boost::posix_time::ptime> stamp;
  std::string stamp_text;
};

void close_sinks();

log_state& state() {
  // The exit handler is registered when the state is made, so it runs before
  // the destructors of static objects made earlier, and those may still log.
  static log_state* const instance = [] {
    std::atexit(close_sinks);
    return new log_state;
  }();
  return *instance;
}

void close_sinks() {
  log_state& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.closed = true;
  s.sinks.clear();
  s.sinks.shrink_to_fit();
}

const std::string& stamp_text(log_state& s) {
  const boost::posix_time::ptime now = current_clock.load()();
  if (s.stamp != now) {
    s.stamp_text = boost::posix_time::to_simple_string(now);
    s.stamp = now;
  }
  return s.stamp_text;
}

// Called under the log lock.
std::string build_line(log_state& s, int level, const std::string& text) {
  if (level == log_raw) {
    if (text.empty() || text.back() == '\n') return text;
    return text + '\n';
  }
  const std::string& stamp = stamp_text(s);
  const auto indent = static_cast<std::size_t>(2 * indentation[level]);
  std::string line;
  line.reserve(stamp.size() + indent + text.size() + 8);
  line += '[';
  line += stamp;
  line += ' ';
  line += level_tags[level];
  line += "] ";
  line.append(indent, ' ');
  line += text;
  line += '\n';
  return line;
}

}  // namespace

log_clock set_log_clock(log_clock clock) {
  return current_clock.exchange(clock ? clock : &local_second_clock);
}

void severe_log_hook() {}

void log(int level, const std::string& text) {
  // Levels past the ends of the scale count as its ends: above 7 is dropped,
  // below 0 is traced, so no table is ever read out of range.
  if (level >= log_null) return;
  if (level < log_trace) level = log_trace;
  if (level > log_warning) severe_log_hook();
  log_state& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::string line = build_line(s, level, text);
  platform::console_write_line(level, line);
  if (s.closed) {
    platform::console_write("(Log files are already closed.)\n");
    return;
  }
  for (logger* sink : s.sinks) sink->write(level, line);
}

void logger::set_registered(bool registered) {
  if (registered == registered_) return;
  log_state& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  registered_ = registered;
  if (s.closed) return;
  if (registered)
    s.sinks.push_back(this);
  else
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), this), s.sinks.end());
}

log_section::log_section(int level_) : level(level_) {
  for (int l = 0; l <= std::min(level, 6); ++l) ++indentation[l];
}

log_section::~log_section() {
  for (int l = 0; l <= std::min(level, 6); ++l) --indentation[l];
}

}  // namespace corvane
