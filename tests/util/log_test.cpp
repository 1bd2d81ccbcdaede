/*
 * Checks log() at both ends of a line's path: the text on stderr, which is written first, and the
 * lines then handed to registered sinks in order. Covered are line shapes, level filtering,
 * registration, section indents and a throwing sink. The console tests swap fd 2 for a
 * pseudo-terminal, or for a pipe or socket nobody reads, and put it back before checking, so that
 * colours and SIGPIPE handling can be observed. Sinks and sections act through their lifetimes, so
 * the scopes in these tests matter.
 */
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fixed_log_clock.hpp"
#include "support/log_capture.hpp"
#include "support/stderr_capture.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"

namespace corvane {
namespace {

using testing::log_capture;

std::string stamped(const std::string& tag, const std::string& rest) {
  return std::string("[") + testing::fixed_log_clock::stamp_text + " " + tag + "] " + rest;
}

class Log : public ::testing::Test {
 protected:
  testing::fixed_log_clock clock;
  testing::stderr_capture console;
};

TEST_F(Log, LineShapes) {
  struct Case {
    int level;
    std::string text;
    std::string line;
  };
  // Stamped levels add a line feed even to text that already ends in one, so "ends in a line
  // feed\n" comes out with two. log_raw adds one just where non-empty text lacks it: "abc" gains
  // one, "abc\n" stays as it is. Empty raw text still reaches the sink, as one empty line.
  const Case cases[] = {
      {0, "x", stamped("trc", "x\n")},
      {1, "x", stamped("dbg", "x\n")},
      {2, "x", stamped("nfo", "x\n")},
      {3, "x", stamped("wrn", "x\n")},
      {4, "x", stamped("err", "x\n")},
      {5, "x", stamped("crt", "x\n")},
      {2, "ends in a line feed\n", stamped("nfo", "ends in a line feed\n\n")},
      {2, "first\nsecond", stamped("nfo", "first\nsecond\n")},
      {2, "100% %s %%", stamped("nfo", "100% %s %%\n")},
      {2, "", stamped("nfo", "\n")},
      {log_raw, "abc", "abc\n"},
      {log_raw, "abc\n", "abc\n"},
      {log_raw, "abc\n\n", "abc\n\n"},
      {log_raw, "", ""},
      // Not valid UTF-8: still shown and still handed to every sink.
      {2, "bad \xFF byte", stamped("nfo", "bad \xFF byte\n")},
      // Past the ends of the level scale.
      {-3, "x", stamped("trc", "x\n")},
  };
  std::string expected_console;
  for (const Case& c : cases) {
    // A fresh sink for each case holds that case's line alone, while the console capture spans the
    // loop and is compared once at the end.
    log_capture sink;
    log(c.level, c.text);
    ASSERT_EQ(sink.lines_from(), std::vector<std::string>{c.line}) << c.level << " " << c.text;
    expected_console += c.line;
  }
  EXPECT_EQ(console.text(), expected_console);
}

TEST_F(Log, DroppedLevelsReachNothing) {
  log_capture sink;
  log(log_null, "dropped");
  // The scale is treated differently at its two ends: -3 prints as "trc", but 8 is dropped.
  log(8, "dropped");
  EXPECT_TRUE(sink.lines_from().empty());
  EXPECT_EQ(console.text(), "");
}

TEST_F(Log, SinksKeepLinesFromTheirMinimumLevel) {
  struct Case {
    int level;
    bool to_general;
    bool to_errors;
  };
  const Case cases[] = {{1, false, false}, {3, true, false}, {4, true, true}, {log_raw, true, true}};
  for (const Case& c : cases) {
    log_capture general;
    log_capture errors;
    // The console text grows from case to case, so what follows the old length is the line just
    // logged. It then serves as the expected sink line, which also proves that console and sinks
    // get the same bytes.
    const std::string before = console.text();
    log(c.level, "routed");
    const std::string line = console.text().substr(before.size());
    EXPECT_NE(line, "") << c.level;
    const std::vector<std::string> none;
    // The minimum is passed when the captured lines are read: level 3 passes 2 but not 4, and
    // level 1 passes neither although the console shows it.
    EXPECT_EQ(general.lines_from(2), c.to_general ? std::vector<std::string>{line} : none) << c.level;
    EXPECT_EQ(errors.lines_from(4), c.to_errors ? std::vector<std::string>{line} : none) << c.level;
  }
}

TEST_F(Log, RegistrationKeepsOrderAndReRegisteringAppends) {
  std::string journal;
  // Adds its one-letter name to a shared journal on each write, so the journal spells out the
  // order in which the sinks were called.
  struct named_sink : logger {
    named_sink(std::string& journal, char name) : journal(journal), name(name) { set_registered(true); }
    ~named_sink() override { set_registered(false); }
    void write(int, const std::string&) override { journal += name; }
    std::string& journal;
    char name;
  };
  named_sink a(journal, 'a'), b(journal, 'b'), c(journal, 'c');
  log(2, "1");
  // Each change is made twice to show that repeating it does nothing: b is not called twice after
  // the double registration. It returns at the end of the list, not to its old place, hence "acb".
  b.set_registered(false);
  b.set_registered(false);
  log(2, "2");
  b.set_registered(true);
  b.set_registered(true);
  log(2, "3");
  EXPECT_EQ(journal, "abc" "ac" "acb");
}

TEST_F(Log, SectionsIndentTheirLevelAndBelow) {
  const auto logged = [](int level) {
    log_capture sink;
    log(level, "t");
    return sink.lines_from().at(0);
  };
  // Counts the columns between the tag and the text "t". The search starts after "] " because the
  // tag itself may contain a "t", as "trc" does.
  const auto indent_of = [&](int level) {
    const std::string line = logged(level);
    const std::size_t after_tag = line.find("] ") + 2;
    return line.find('t', after_tag) - after_tag;
  };
  {
    // A section indents by two spaces the levels from 0 up to its own; higher levels and log_raw
    // keep their column.
    log_section outer(2);
    for (int level : {0, 1, 2}) EXPECT_EQ(indent_of(level), 2u) << level;
    for (int level : {3, 4, 5}) EXPECT_EQ(indent_of(level), 0u) << level;
    EXPECT_EQ(logged(log_raw), "t\n");
    {
      log_section inner(2);
      // A level of -1 covers no line: with two sections at level 2 open the indent is 2 + 2 = 4,
      // not 6.
      log_section ignored(-1);
      EXPECT_EQ(indent_of(2), 4u);
      EXPECT_EQ(indent_of(3), 0u);
    }
    EXPECT_EQ(indent_of(1), 2u);
  }
  {
    // A level past the scale is allowed here and covers 0 to 5, yet raw lines still stay
    // unindented.
    log_section everything(9);
    for (int level : {0, 5}) EXPECT_EQ(indent_of(level), 2u) << level;
    EXPECT_EQ(logged(log_raw), "t\n");
  }
  // With every section closed the indent is back to zero, so each destructor took back exactly
  // what its constructor added.
  EXPECT_EQ(indent_of(0), 0u);
}

TEST_F(Log, ThrowingSinkStopsTheLineButReleasesTheLog) {
  struct throwing_sink : logger {
    throwing_sink() { set_registered(true); }
    ~throwing_sink() override { set_registered(false); }
    void write(int, const std::string&) override { throw std::runtime_error("sink failed"); }
  };
  // Registered before `later`, so the exception cuts the line off before `later` is reached. The
  // console was written before either sink and shows the line anyway. The pointer allows the sink
  // to be removed in mid-test.
  auto thrower = std::make_unique<throwing_sink>();
  log_capture later;
  EXPECT_THROW(log(2, "lost"), std::runtime_error);
  EXPECT_TRUE(later.lines_from().empty());
  EXPECT_EQ(console.text(), stamped("nfo", "lost\n"));

  // Logging an exception must not become a second failure.
  EXPECT_NO_THROW(error("described").log(log_error));

  thrower.reset();
  log(2, "after");
  // Holds "after" alone: the line logged for the exception above also met the throwing sink first
  // and got no further.
  EXPECT_EQ(later.lines_from(), std::vector<std::string>{stamped("nfo", "after\n")});
}

// Uses no fixture, and so no fixed clock: the stamp comes from the real time and can be checked by
// shape only.
TEST(LogClock, RealStampHasTheSimpleLocalTimeForm) {
  testing::stderr_capture console;
  log_capture sink;
  log(3, "now");
  ASSERT_EQ(sink.lines_from().size(), 1u);
  // 9: a digit, M: an upper-case letter, m: a lower-case one.
  const std::string shape = "[9999-Mmm-99 99:99:99 wrn] now\n";
  const std::string line = sink.lines_from()[0];
  // Equal lengths are required before the loop, which indexes both strings by the same position.
  ASSERT_EQ(line.size(), shape.size()) << line;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    // The character functions need a value in the range of unsigned char; a negative char would be
    // undefined behaviour.
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const bool fits = shape[i] == '9' ? std::isdigit(c) != 0
                      : shape[i] == 'M' ? std::isupper(c) != 0
                      : shape[i] == 'm' ? std::islower(c) != 0
                                        : line[i] == shape[i];
    EXPECT_TRUE(fits) << line << " at " << i;
  }
}

// Makes fd 2 the slave side of a raw pseudo-terminal while alive.
class pty_stderr {
 public:
  pty_stderr() {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // Each early return leaves saved_ at -1, so ok() reports false and the destructor closes only
    // what was opened.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    termios mode{};
    ::tcgetattr(slave_, &mode);
    ::cfmakeraw(&mode);  // no "\n" to "\r\n" translation
    ::tcsetattr(slave_, TCSANOW, &mode);
    // Set last, so it doubles as the sign that the setup succeeded.
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(slave_, STDERR_FILENO);
  }
  ~pty_stderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return saved_ >= 0; }

  // Reads until `size` bytes have arrived (the terminal forwards them
  // asynchronously) or nothing more comes within a generous bound.
  std::string read(std::size_t size) {
    std::string out;
    char buffer[256];
    pollfd readable{master_, POLLIN, 0};
    // The five seconds bound each wait for more data, not the whole read.
    while (out.size() < size && ::poll(&readable, 1, 5000) == 1) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  int saved_ = -1;
};

TEST(LogConsole, TerminalLinesAreColouredAndReset) {
  testing::fixed_log_clock clock;
  pty_stderr terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  log(5, "severe");
  log(log_raw, "");  // nothing at all, not even colour codes
  log(log_raw, "raw");
  // The reset code comes before the line feed, so the colour ends within its own line. Had the
  // empty raw line produced any bytes, they would stand between these two parts and break the
  // comparison.
  const std::string expected = "\x1b[30;101m" + stamped("crt", "severe") + "\x1b[0m\n" + "\x1b[37mraw\x1b[0m\n";
  EXPECT_EQ(terminal.read(expected.size()), expected);
}

TEST(LogConsole, ABrokenStderrPipeDoesNotKillTheProcess) {
  // Writing to a pipe without a reader fails with EPIPE and raises SIGPIPE, whose default action
  // ends the process; simply getting past the log call is therefore part of the test.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(ends[1], STDERR_FILENO);
  ::close(ends[1]);
  log_capture sink;
  log(2, "nobody reads this console");
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);

  // The console's failure must not cost the sinks their line.
  EXPECT_EQ(sink.lines_from().size(), 1u);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE that was merely blocked during the write would still be pending here and strike
  // later.
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

// Sends fd 2 to `fd`, which it takes over, while alive.
class stderr_to {
 public:
  // The old fd 2 is duplicated in the initialiser, before the body replaces it.
  explicit stderr_to(int fd) : saved_(::dup(STDERR_FILENO)) {
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  // A copy would restore fd 2 and close the saved descriptor a second time.
  stderr_to(const stderr_to&) = delete;
  stderr_to& operator=(const stderr_to&) = delete;
  ~stderr_to() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

// A signal stays pending only while it is blocked, so this can be true just for the cases that
// hold SIGPIPE back.
bool sigpipe_pending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

TEST(LogConsole, ABrokenStderrLeavesOnlyTheSigpipeThatWasAlreadyPending) {
  // Writing ends whose reader is gone.
  const auto broken_pipe = [] {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    ::close(ends[0]);
    return ends[1];
  };
  const auto broken_socket = [] {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
    ::close(ends[1]);
    return ends[0];
  };
  const struct {
    const char* name;
    // The unary plus in the table turns each captureless lambda into a plain function pointer of
    // this type.
    int (*open_end)();
    // With held_back the test blocks SIGPIPE itself before logging; with pending_before it also
    // raises one, which must survive the log call. In the other cases none may be left behind.
    bool held_back;
    bool pending_before;
  } cases[] = {
      {"pipe", +broken_pipe, false, false},
      {"pipe, held back", +broken_pipe, true, false},
      {"pipe, pending", +broken_pipe, true, true},
      {"socket", +broken_socket, false, false},
      {"socket, held back", +broken_socket, true, false},
      {"socket, pending", +broken_socket, true, true},
  };
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  for (const auto& c : cases) {
    const int end = c.open_end();
    ASSERT_GE(end, 0) << c.name;
    sigset_t old_mask;
    // Blocking has to come first: the signal sent on the next line would otherwise be delivered at
    // once and end the process.
    if (c.held_back) pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
    if (c.pending_before) pthread_kill(pthread_self(), SIGPIPE);
    log_capture sink;
    {
      const stderr_to broken(end);
      log(2, "nobody reads this console");
    }
    EXPECT_EQ(sink.lines_from().size(), 1u) << c.name;
    EXPECT_EQ(sigpipe_pending(), c.pending_before) << c.name;
    sigset_t mask_after;
    // With a null set the call changes nothing and just reports the mask, which must be as it was
    // before logging.
    pthread_sigmask(SIG_BLOCK, nullptr, &mask_after);
    EXPECT_EQ(sigismember(&mask_after, SIGPIPE) == 1, c.held_back) << c.name;
    if (!c.held_back) continue;
    const timespec no_wait{};
    // Takes out the pending SIGPIPE before the old mask returns, since unblocking would deliver
    // it. The zero timeout makes the call fail at once when nothing is left, which ends the loop.
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  }
}

}  // namespace
}  // namespace corvane
