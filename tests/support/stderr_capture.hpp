// Sends file descriptor 2 to a temporary file while alive, so a test can read
// what the log's console copy wrote; or to a file named, such as "/dev/null"
// for a test whose flood of lines nobody reads.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace corvane::testing {

class stderr_capture {
 public:
  stderr_capture() : stderr_capture(std::tmpfile()) {}
  explicit stderr_capture(const char* file_name) : stderr_capture(std::fopen(file_name, "w+b")) {}
  stderr_capture(const stderr_capture&) = delete;
  stderr_capture& operator=(const stderr_capture&) = delete;
  ~stderr_capture() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::fclose(file_);
  }

  // Everything written so far.
  std::string text() const {
    std::string out;
    char buffer[4096];
    for (off_t offset = 0;;) {
      const ssize_t n = ::pread(::fileno(file_), buffer, sizeof buffer, offset);
      if (n <= 0) return out;
      out.append(buffer, static_cast<std::size_t>(n));
      offset += n;
    }
  }

 private:
  explicit stderr_capture(std::FILE* file) : file_(file), saved_(::dup(STDERR_FILENO)) {
    ::dup2(::fileno(file_), STDERR_FILENO);
  }

  std::FILE* file_;
  int saved_;
};

}  // namespace corvane::testing
