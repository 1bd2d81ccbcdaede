/*
 * Charges the time between calls to the tasks that were open during it. Each change to the task
 * list and each counted event first calls update, which reads the clock and hands the elapsed
 * milliseconds to charge, so the time lands on the list as it stood before the change. charge
 * feeds one table for the run and one for the window being filled, which is moved to last_window
 * once a charge would exceed its length.
 */
#include "core/profiler.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

// Names in ascending byte-wise order of their texts.
template <typename Map>
std::vector<qstring> sorted_names(const Map& map) {
  std::vector<qstring> names;
  names.reserve(map.size());
  for (const auto& entry : map) names.push_back(entry.first);
  std::sort(names.begin(), names.end(),
            [](const qstring& a, const qstring& b) { return a.str() < b.str(); });
  return names;
}

}  // namespace

void profiler_table::add_time(int ms, const std::vector<qstring>& active_tasks) {
  // With A, B, A open, 10 ms add 20 to A's total and 10 to B's, while A, the innermost, gets 10 of
  // self time.
  for (const qstring& name : active_tasks) tasks[name].total_ms += ms;
  if (!active_tasks.empty()) tasks[active_tasks.back()].self_ms += ms;
  total_ms += ms;
}

profiler::profiler(profiler_clock clock) : clock(std::move(clock)) {}

void profiler::update() {
  const boost::posix_time::ptime now = clock();
  if (!last_update) last_update = now;
  const std::int64_t elapsed_ms = (now - *last_update).total_microseconds() / 1000;
  last_update = now;
  // A clock stepped back charges nothing rather than a negative time.
  charge(static_cast<int>(std::clamp<std::int64_t>(elapsed_ms, 0, std::numeric_limits<int>::max())));
}

// With 400 ms in the window and 2700 to charge, 600 complete the old window, two whole windows
// pass and the last 100 start the new one.
void profiler::charge(int ms) {
  run.add_time(ms, active_tasks);
  // A window at exactly 1000 ms stays current; the next positive charge moves it out with a fill
  // of 0.
  if (window.total_ms + ms > window_ms) {
    const int fill = window_ms - window.total_ms;
    window.add_time(fill, active_tasks);
    ms -= fill;
    last_window = std::exchange(window, profiler_table{});
    if (ms > window_ms) {
      // Whole windows passed within this one update. The newest of them saw
      // only the open tasks; the new window keeps the part after it, so no
      // window ever holds more than window_ms (which would make the next
      // fill negative).
      profiler_table passed;
      passed.add_time(window_ms, active_tasks);
      last_window = std::move(passed);
      // Maps 2100 to 100 but 2000 to 1000, so an exact multiple leaves a full window, not an empty
      // one.
      ms = (ms - 1) % window_ms + 1;
    }
  }
  window.add_time(ms, active_tasks);
}

void profiler::event(const qstring& name) {
  update();
  ++window.events[name];
  ++run.events[name];
}

void profiler::begin_task(const qstring& name) {
  update();
  active_tasks.push_back(name);
}

void profiler::end_task(const qstring& name) {
  update();
  const auto innermost = std::find(active_tasks.rbegin(), active_tasks.rend(), name);
  // The base() of a reverse iterator lies one element further on, hence the step before erasing.
  // Tasks begun after this one stay open.
  if (innermost != active_tasks.rend()) active_tasks.erase(std::next(innermost).base());
}

void profiler::report() {
  // Also creates the table entry of a task begun but not charged yet, which the test below needs
  // to see.
  update();
  if (run.events.empty() && run.tasks.empty()) return;
  log(log_info, "Profile data:");
  log_format(log_info, "  The program was profiled for %sms.", std::to_string(run.total_ms));
  if (!run.events.empty()) {
    log(log_info, "  Events:");
    for (const qstring& name : sorted_names(run.events))
      log_format(log_info, "    %-32s %8d", name, run.events.at(name));
  }
  if (!run.tasks.empty()) {
    log(log_info, "  Tasks:");
    for (const qstring& name : sorted_names(run.tasks)) {
      const profiler_task_times& times = run.tasks.at(name);
      log_format(log_info, "    %-30s %8d %8d", name, times.total_ms, times.self_ms);
    }
  }
}

namespace {

profiler& process_profiler() {
  static profiler instance([] { return boost::posix_time::microsec_clock::universal_time(); });
  return instance;
}

}  // namespace

void profile_update() { process_profiler().update(); }
void profile_event(const qstring& name) { process_profiler().event(name); }
void profile_begin_task(const qstring& name) { process_profiler().begin_task(name); }
void profile_end_task(const qstring& name) { process_profiler().end_task(name); }
void profile_report() { process_profiler().report(); }
const profiler_table& profile_totals() { return process_profiler().totals(); }
const profiler_table& profile_last_second() { return process_profiler().last_second(); }

}  // namespace corvane
