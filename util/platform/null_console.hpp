// Sends the log's console copy (stderr) to /dev/null while alive: for a
// benchmark of code that logs per item (it times the code, not the
// terminal) and for a tool that reports only its own findings. What goes
// to stdout is unaffected.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace corvane::platform {

class null_console {
 public:
  null_console() : saved(::dup(STDERR_FILENO)) {
    const int null_device = ::open("/dev/null", O_WRONLY);
    if (null_device >= 0) {
      ::dup2(null_device, STDERR_FILENO);
      ::close(null_device);
    }
  }
  null_console(const null_console&) = delete;
  null_console& operator=(const null_console&) = delete;
  ~null_console() {
    if (saved < 0) return;
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }

 private:
  int saved;
};

}  // namespace corvane::platform
