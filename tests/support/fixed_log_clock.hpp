// Pins the log's time stamp to 2019-Mar-07 14:05:09 while alive.
#pragma once

#include <boost/date_time/posix_time/posix_time.hpp>

#include "util/log_clock.hpp"

namespace corvane::testing {

class fixed_log_clock {
 public:
  // The stamp as it appears in a line, between "[" and the tag.
  static constexpr const char* stamp_text = "2019-Mar-07 14:05:09";

  fixed_log_clock() : previous_(set_log_clock(&stamp)) {}
  fixed_log_clock(const fixed_log_clock&) = delete;
  fixed_log_clock& operator=(const fixed_log_clock&) = delete;
  ~fixed_log_clock() { set_log_clock(previous_); }

  static boost::posix_time::ptime stamp() {
    return {boost::gregorian::date(2019, boost::gregorian::Mar, 7), boost::posix_time::time_duration(14, 5, 9)};
  }

 private:
  log_clock previous_;
};

}  // namespace corvane::testing
