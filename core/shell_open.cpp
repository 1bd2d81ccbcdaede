#include "core/shell_open.hpp"

#include "util/log_format.hpp"
#include "util/platform/desktop_opener.hpp"

namespace corvane {

void shell_open(const std::string& target) {
  const platform::opener_start started = platform::start_desktop_opener(target);
  if (started.child > 0)
    platform::reap_in_background(started.child);
  else
    error_log("Could not open \"%s\": %s", target, started.failure);
}

}  // namespace corvane
