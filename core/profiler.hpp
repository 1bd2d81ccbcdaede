// The event profiler: counts named events and measures the wall-clock time
// spent in named, nesting tasks, over the whole run and in one-second
// windows, and writes a report to the log at the end of the run.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "names/qstring.hpp"

namespace corvane {

struct profiler_task_times {
  int total_ms = 0;  // while on the active-task list, once per occurrence
  int self_ms = 0;   // while the innermost open task
};

// The statistics of one span of time. Entries start at zero on first use and
// are never removed; a whole table is only copied or reset.
struct profiler_table {
  std::unordered_map<qstring, int> events;
  std::unordered_map<qstring, profiler_task_times> tasks;
  int total_ms = 0;

  // Charges `ms` to every open task (the last one of `active_tasks` also as
  // its own time) and to the table.
  void add_time(int ms, const std::vector<qstring>& active_tasks);
};

// The current UTC time at microsecond resolution.
using profiler_clock = std::function<boost::posix_time::ptime()>;

// One profiler's state. The process has one behind the profile_* functions;
// tests make their own with a clock they drive.
class profiler {
 public:
  explicit profiler(profiler_clock clock);

  // Charges the time since the previous update to the open tasks, in whole
  // milliseconds (the part below one is dropped). The first update charges 0.
  void update();
  void event(const qstring& name);
  void begin_task(const qstring& name);
  // Ends the innermost occurrence of `name`; a name not open is ignored.
  void end_task(const qstring& name);
  // Writes the report to the log at level 2; nothing when no event was
  // counted and no task was begun.
  void report();

  const profiler_table& totals() const { return run; }
  const profiler_table& last_second() const { return last_window; }

 private:
  static constexpr int window_ms = 1000;

  void charge(int ms);

  profiler_clock clock;
  std::optional<boost::posix_time::ptime> last_update;  // unset until the first update
  profiler_table run;
  profiler_table window;       // fills up to window_ms
  profiler_table last_window;  // a copy of the last full window
  std::vector<qstring> active_tasks;  // in the order begun; the last is the innermost
};

// The process-wide profiler, on the system clock. Main thread only.
void profile_update();
void profile_event(const qstring& name);
void profile_begin_task(const qstring& name);
void profile_end_task(const qstring& name);
void profile_report();
const profiler_table& profile_totals();
const profiler_table& profile_last_second();

}  // namespace corvane
