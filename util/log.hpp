// The process-wide log: a level, a finished text, a timestamped line on the
// console and in every registered sink.
#pragma once

#include <string>

namespace corvane {

// Levels 0..7: trc, dbg, nfo, wrn, err, crt, raw (bare text), nul (dropped).
// A level above 7 is dropped like 7; one below 0 is logged as 0.
enum log_level : int {
  log_trace = 0,
  log_debug = 1,
  log_info = 2,
  log_warning = 3,
  log_error = 4,
  log_critical = 5,
  log_raw = 6,
  log_null = 7,
};

// Writes "[YYYY-Mon-DD HH:MM:SS tag] " + indentation + text + "\n" (level 6:
// the bare text, with a line feed added when it lacks one) to the console and
// to every registered sink. Exceptions of a sink's write propagate; the
// sinks after it miss the line.
void log(int level, const std::string& text);

// Called for every line above level 3, before the log lock is taken.
void severe_log_hook();

// A log sink. Lines arrive under the log mutex: write must not log.
class logger {
 public:
  logger() = default;
  logger(const logger&) = delete;
  logger& operator=(const logger&) = delete;
  virtual ~logger() = default;

  // Adds the sink to the end of the list (true) or removes it (false). Once
  // the log has been torn down at exit, only the flag changes.
  void set_registered(bool registered);
  virtual void write(int level, const std::string& line) = 0;

 private:
  bool registered_ = false;
};

// While alive, lines of levels 0..level are indented two more spaces.
class log_section {
 public:
  explicit log_section(int level);
  log_section(const log_section&) = delete;
  log_section& operator=(const log_section&) = delete;
  ~log_section();

 private:
  int level;
};

}  // namespace corvane
