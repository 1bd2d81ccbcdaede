/*
 * Replaces a file so that its name leads to either the old contents or the complete new ones. The
 * bytes go to a sibling ending in ".new", which is synced and closed; then the caller's hook runs
 * and a rename puts the sibling in place. A failed step up to the rename throws, while a failed
 * folder sync is only logged, as the new file is already there.
 */
#include "util/durable_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "util/file_descriptor.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace seams {
std::function<bool(const char* step)> replace_step_fails;
}  // namespace seams

namespace {

// The system call's answer, or -1 with EIO when the test seam fails the
// step.
template <typename Call>
auto attempt(const char* step, Call&& call) -> decltype(call()) {
  if (seams::replace_step_fails && seams::replace_step_fails(step)) {
    errno = EIO;
    return -1;
  }
  return call();
}

[[noreturn]] void fail(const char* step) { throw replace_error(step, std::strerror(errno)); }

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = attempt("write", [&] { return ::write(fd, bytes.data() + done, bytes.size() - done); });
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so fail would report a stale reason.
      if (n == 0) errno = EIO;
      fail("write");
    }
    // A write may take less than asked: if 4 of 10 bytes go out, the next round offers 6 from
    // offset 4.
    done += static_cast<std::size_t>(n);
  }
}

// The new file complete on the disk, or replace_error.
void write_synced(const path_t& fresh, const std::string& bytes) {
  file_descriptor out(attempt("open", [&] {
    // A FIFO of that name without a reader fails the open instead of
    // blocking it.
    return ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  }));
  if (out.get() < 0) fail("open");
  write_all(out.get(), bytes);
  // Must come before the rename, or a crash could leave the name on incomplete data.
  if (attempt("sync", [&] { return ::fsync(out.get()); }) != 0) fail("sync");
  if (attempt("close", [&] { return ::close(out.release()); }) != 0) fail("close");
}

void sync_folder(const path_t& file) {
  const path_t folder = file.has_parent_path() ? file.parent_path() : path_t(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = fd >= 0 && attempt("sync folder", [&] { return ::fsync(fd); }) == 0;
  if (!synced) error_log("Could not sync the folder of '%s': %s", to_utf8(file), std::strerror(errno));
  if (fd >= 0) ::close(fd);
}

}  // namespace

void replace_file_durably(const path_t& file, const std::string& bytes, const std::function<void()>& before_rename) {
  path_t fresh = file;
  fresh += ".new";
  try {
    write_synced(fresh, bytes);
  } catch (const replace_error& e) {
    // After a failed open, whatever has that name was not written here, so it stays.
    if (std::strcmp(e.step, "open") != 0) std::remove(fresh.c_str());
    throw;
  }
  try {
    if (before_rename) before_rename();
  } catch (...) {
    std::remove(fresh.c_str());
    throw;
  }
  if (attempt("rename", [&] { return std::rename(fresh.c_str(), file.c_str()); }) != 0) {
    // The removal may change errno, which fail reads.
    const int reason = errno;
    std::remove(fresh.c_str());
    errno = reason;
    fail("rename");
  }
  sync_folder(file);
}

}  // namespace corvane
