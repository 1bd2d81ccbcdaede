#include "util/platform/console.hpp"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/log_capture.hpp"
#include "util/log.hpp"

namespace corvane {
namespace {

TEST(Console, TerminalTextEscapesControlBytesOnly) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain text", "plain text"},
      {"tab\tand\nline feed", "tab\tand\nline feed"},
      {"\x1b[2Jclear", "\\x1b[2Jclear"},
      {std::string("nul\0bel\a cr\r del\x7f", 17), "nul\\x00bel\\x07 cr\\x0d del\\x7f"},
      {"\x1f\x20", "\\x1f "},
      // UTF-8 and stray high bytes are no control bytes.
      {"caf\xc3\xa9 \x80\xff", "caf\xc3\xa9 \x80\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::terminal_text(c.text), c.shown) << c.shown;
}

// Sends stderr to a pseudo-terminal in raw mode while alive.
class terminal_stderr {
 public:
  terminal_stderr() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(slave_, STDERR_FILENO);
  }
  terminal_stderr(const terminal_stderr&) = delete;
  terminal_stderr& operator=(const terminal_stderr&) = delete;
  ~terminal_stderr() {
    restore();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }

  bool ready() const { return saved_ >= 0; }

  void restore() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

  // What reached the terminal, up to and including the first line feed.
  std::string first_line() {
    std::string text;
    while (text.find('\n') == std::string::npos) {
      pollfd ready{master_, POLLIN, 0};
      // A generous wait for the terminal driver to pass the bytes on; only a
      // missing line feed ever runs into it.
      if (::poll(&ready, 1, 30000) != 1) break;
      char buffer[256];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  int saved_ = -1;
};

TEST(Console, ControlBytesReachTheTerminalEscapedAndTheSinksRaw) {
  testing::log_capture sink;
  terminal_stderr terminal;
  ASSERT_TRUE(terminal.ready());
  log(log_raw, "Invalid utf8: \x1b]0;owned\a\x1b[2J\xff\n");
  terminal.restore();
  // The colour codes are the log's own; the data's are shown.
  EXPECT_EQ(terminal.first_line(), "\x1b[37mInvalid utf8: \\x1b]0;owned\\x07\\x1b[2J\xff\x1b[0m\n");
  ASSERT_EQ(sink.lines_from(log_raw).size(), 1u);
  EXPECT_EQ(sink.lines_from(log_raw)[0], "Invalid utf8: \x1b]0;owned\a\x1b[2J\xff\n");
}

}  // namespace
}  // namespace corvane
