// Child program of the log tests: logs once before exit and once more after
// the log's sink list has been torn down at exit. Everything goes to stderr.
#include <unistd.h>

#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "util/log.hpp"
#include "util/log_clock.hpp"

namespace {

boost::posix_time::ptime fixed_stamp() {
  return {boost::gregorian::date(2019, boost::gregorian::Mar, 7), boost::posix_time::time_duration(14, 5, 9)};
}

// Echoes what it receives; logs from its destructor, which runs after the
// log's teardown because the sink was made before the log's first use.
class echo_sink : public corvane::logger {
 public:
  ~echo_sink() override {
    corvane::log(corvane::log_info, "after the log is torn down");
    set_registered(false);
  }
  void write(int, const std::string& line) override {
    const std::string echoed = "sink: " + line;
    if (::write(STDERR_FILENO, echoed.data(), echoed.size()) < 0) return;
  }
};

}  // namespace

int main() {
  static echo_sink sink;
  corvane::set_log_clock(&fixed_stamp);
  sink.set_registered(true);
  corvane::log(corvane::log_info, "before exit");
  return 0;
}
