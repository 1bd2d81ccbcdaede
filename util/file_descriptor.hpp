// An owned POSIX file descriptor, closed when it goes out of scope unless
// released first (for a close whose result matters).
#pragma once

#include <unistd.h>

#include <utility>

namespace corvane {

class file_descriptor {
 public:
  // A negative descriptor (a failed open) owns nothing.
  explicit file_descriptor(int fd) : fd_(fd) {}
  file_descriptor(const file_descriptor&) = delete;
  file_descriptor& operator=(const file_descriptor&) = delete;
  ~file_descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace corvane
