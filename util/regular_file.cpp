/*
 * Reads a whole file into memory through a raw descriptor, or empties one on disk.
 */
#include "util/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/file_descriptor.hpp"

namespace corvane {

regular_read read_regular_file(const path_t& file, std::string& out) {
  const file_descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (in.get() < 0 || ::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode)) return regular_read::cannot_open;
  // Bytes gather in a local string and reach the caller only after end of file, so an error midway
  // leaves `out` untouched.
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    // EINTR means a signal arrived before any data did, so the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return regular_read::failed;
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  out = std::move(bytes);
  return regular_read::done;
}

void create_or_empty_file(const path_t& file) {
  const file_descriptor created(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
}

}  // namespace corvane
