// The clock that stamps log lines. It is replaceable so that tests (and
// child programs of tests) can pin the stamp instead of racing the real time.
#pragma once

#include <boost/date_time/posix_time/ptime.hpp>

namespace corvane {

// Returns the local time at one-second resolution.
using log_clock = boost::posix_time::ptime (*)();

// Installs `clock` (the local second clock when null) and returns the clock
// it replaces. Safe to call while other threads log.
log_clock set_log_clock(log_clock clock);

}  // namespace corvane
