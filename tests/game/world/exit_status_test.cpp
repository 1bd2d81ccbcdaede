// The entry function's outer handler: the program's result and the log
// lines for each way the run can end.
#include "game/world/exit_status.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/quit_exception.hpp"
#include "support/log_capture.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {
namespace {

// One way for the body to end, with the result and the logged cause that must come of it.
struct ending {
  const char* what;
  std::function<void()> body;
  int status;
  // Expected in the error texts before "Returning from main...".
  std::string logged;
};

TEST(ExitStatus, EveryEndingLogsItsCauseThenReturnsFromMain) {
  const ending endings[] = {
      {"a normal end", [] {}, 0, ""},
      {"a quit request", [] { throw quit_exception(); }, 0, ""},
      {"a corvane::error", [] { throw corvane::error("Failed to open window."); }, 1, "Failed to open window."},
      {"a missing file", [] { throw file_not_found("version.txt"); }, 1, "version.txt"},
      {"a std::exception", [] { throw std::runtime_error("Unable to open savegame file for reading"); }, 1,
       "Unable to open savegame file for reading"},
      {"anything else", [] { throw 42; }, 1, "<Unknown exception>"},
  };
  for (const ending& e : endings) {
    corvane::testing::log_capture log;
    // Nothing the body throws may get past this call, not even an int, which has no message and is
    // logged as unknown.
    EXPECT_EQ(run_with_exit_status(e.body), e.status) << e.what;
    const std::vector<std::string> errors = log.texts(log_error);
    ASSERT_FALSE(errors.empty()) << e.what;
    EXPECT_EQ(errors.back(), "Returning from main...") << e.what;
    if (e.logged.empty()) {
      // A normal end and a quit request have no cause to report, so the closing line is the only
      // error text.
      EXPECT_EQ(errors.size(), 1u) << e.what;
    } else {
      ASSERT_EQ(errors.size(), 2u) << e.what;
      // Only part of the text is compared, so the message may have more around it.
      EXPECT_NE(errors.front().find(e.logged), std::string::npos) << e.what << ": " << errors.front();
    }
  }
}

// The body's locals are undone before the result is chosen, newest first.
TEST(ExitStatus, WhatTheBodyStartedIsUndoneBeforeTheReport) {
  struct started {
    // Refers to a list outside the body, because the destructors run while the exception is
    // leaving it and the list is read afterwards.
    std::vector<std::string>& undone;
    std::string name;
    ~started() {
      undone.push_back(name);
      log(log_info, name + " undone");
    }
  };
  std::vector<std::string> undone;
  corvane::testing::log_capture log;
  EXPECT_EQ(run_with_exit_status([&] {
              started sdl{undone, "sdl"};
              started input{undone, "input"};
              throw std::runtime_error("late failure");
            }),
            1);
  EXPECT_EQ(undone, (std::vector<std::string>{"input", "sdl"}));
  const std::vector<std::string> lines = log.lines_from(log_info);
  // In order: input undone, sdl undone, the failure, and the return from main. Finding "sdl
  // undone" before "late failure" shows that both locals were gone when the handler reported the
  // error.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("sdl undone"), std::string::npos);
  EXPECT_NE(lines[2].find("late failure"), std::string::npos);
}

}  // namespace
}  // namespace corvane::vantrel
