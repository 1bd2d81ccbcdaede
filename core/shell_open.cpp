/*
 * Launches the desktop opener and hands a started child to a background reaper.
 */
#include "core/shell_open.hpp"

#include "util/platform/desktop_opener.hpp"

namespace corvane {

void shell_open(const std::string& target) {
  const pid_t child = platform::start_desktop_opener(target);
  if (child > 0) platform::reap_in_background(child);
}

}  // namespace corvane
