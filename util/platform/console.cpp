#include "util/platform/console.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace corvane::platform {

namespace {

// ANSI renderings of the level colours: magenta, green, cyan, yellow, bright
// red, black on bright red, grey, white.
constexpr std::string_view level_colours[8] = {"\x1b[35m", "\x1b[32m", "\x1b[36m",    "\x1b[93m",
                                               "\x1b[91m", "\x1b[30;101m", "\x1b[37m", "\x1b[97m"};
constexpr std::string_view colour_reset = "\x1b[0m";

iovec part(std::string_view bytes) {
  return {const_cast<char*>(bytes.data()), bytes.size()};
}

// A stderr whose reader has gone away must not kill the process: SIGPIPE is
// held back on this thread during a write that can raise it, and one it
// raised is dropped.
class sigpipe_guard {
 public:
  sigpipe_guard() noexcept {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
    // Only a thread that already held SIGPIPE back can have one pending: an
    // unblocked one is delivered before this code runs.
    if (sigismember(&old_mask_, SIGPIPE) == 1) {
      sigset_t pending;
      sigpending(&pending);
      was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    }
  }
  ~sigpipe_guard() {
    if (raised_ && !was_pending_) {
      const timespec no_wait{};
      sigtimedwait(&pipe_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  void note_broken_pipe() noexcept { raised_ = true; }

 private:
  sigset_t pipe_;
  sigset_t old_mask_;
  bool was_pending_ = false;
  bool raised_ = false;
};

// What stderr is now; it may be redirected at any time, so it is asked per
// line, with one fstat where that settles it. Only a character device can be
// a terminal, and only a pipe or a socket raises SIGPIPE: a file, a terminal
// and /dev/null need no guard. Whatever fstat cannot name gets both checks.
struct stderr_kind {
  bool terminal;
  bool may_raise_sigpipe;
};

bool is_null_device(const struct stat& file) {
  static const struct stat null_device = [] {
    struct stat found {};
    if (::stat("/dev/null", &found) != 0 || !S_ISCHR(found.st_mode)) found.st_mode = 0;
    return found;
  }();
  return S_ISCHR(null_device.st_mode) && file.st_rdev == null_device.st_rdev;
}

stderr_kind current_stderr() noexcept {
  struct stat file {};
  if (::fstat(STDERR_FILENO, &file) != 0) return {::isatty(STDERR_FILENO) == 1, true};
  if (S_ISREG(file.st_mode)) return {false, false};
  if (S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode)) return {false, true};
  if (S_ISCHR(file.st_mode) && is_null_device(file)) return {false, false};
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  return {terminal, !terminal};
}

// One writev, repeated only for what a short write left over.
void write_all(iovec* parts, int count, sigpipe_guard* guard) noexcept {
  while (count > 0) {
    const ssize_t written = ::writev(STDERR_FILENO, parts, count);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE && guard) guard->note_broken_pipe();
    if (written <= 0) return;
    auto left = static_cast<std::size_t>(written);
    while (count > 0 && left >= parts->iov_len) {
      left -= parts->iov_len;
      ++parts;
      --count;
    }
    if (count > 0) {
      parts->iov_base = static_cast<char*>(parts->iov_base) + left;
      parts->iov_len -= left;
    }
  }
}

void write_parts(iovec* parts, int count, const stderr_kind& kind) noexcept {
  if (!kind.may_raise_sigpipe) return write_all(parts, count, nullptr);
  sigpipe_guard guard;
  write_all(parts, count, &guard);
}

void write_whole(std::string_view text, const stderr_kind& kind) noexcept {
  iovec whole = part(text);
  write_parts(&whole, 1, kind);
}

bool shown_escaped(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }

}  // namespace

std::string terminal_text(std::string_view text) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (shown_escaped(c)) {
      shown += "\\x";
      shown += digits[c >> 4];
      shown += digits[c & 0xf];
    } else {
      shown += ch;
    }
  }
  return shown;
}

void console_write(std::string_view text) noexcept {
  if (text.empty()) return;
  write_whole(text, current_stderr());
}

void console_write_line(int level, const std::string& line) noexcept {
  if (line.empty()) return;
  const stderr_kind kind = current_stderr();
  if (level < 0 || level > 7 || !kind.terminal) {
    write_whole(line, kind);
    return;
  }
  // The reset goes before the final line feed so the colour never bleeds
  // into the next line or the shell prompt.
  std::string_view body = line;
  std::string_view line_feed;
  if (body.back() == '\n') {
    body.remove_suffix(1);
    line_feed = "\n";
  }
  // Escaping needs memory; a line it cannot be made for is not shown raw.
  std::string shown;
  try {
    shown = terminal_text(body);
  } catch (...) {
    shown = "(line not shown: out of memory)";
  }
  iovec parts[] = {part(level_colours[level]), part(shown), part(colour_reset), part(line_feed)};
  write_parts(parts, line_feed.empty() ? 3 : 4, kind);
}

}  // namespace corvane::platform
