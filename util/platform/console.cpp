#include "util/platform/console.hpp"

#include <signal.h>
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
// held back on this thread during the write, and one it raised is dropped.
class sigpipe_guard {
 public:
  sigpipe_guard() noexcept {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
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

// One writev, repeated only for what a short write left over.
void write_parts(iovec* parts, int count) noexcept {
  sigpipe_guard guard;
  while (count > 0) {
    const ssize_t written = ::writev(STDERR_FILENO, parts, count);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) guard.note_broken_pipe();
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
  iovec whole = part(text);
  write_parts(&whole, 1);
}

void console_write_line(int level, const std::string& line) noexcept {
  if (line.empty()) return;
  if (level < 0 || level > 7 || ::isatty(STDERR_FILENO) != 1) {
    console_write(line);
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
  write_parts(parts, line_feed.empty() ? 3 : 4);
}

}  // namespace corvane::platform
