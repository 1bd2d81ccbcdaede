// Runs a test's body in a new run of the test program that runs only this
// test, for checks on process-wide state that no test can undo (what was
// mounted, what was registered once). The test passes when the body's
// expectations all hold; their messages show on failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#define CORVANE_EXPECT_IN_FRESH_PROCESS(body)                                              \
  do {                                                                                     \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                        \
    EXPECT_EXIT(                                                                           \
        {                                                                                  \
          body;                                                                            \
          std::exit(::testing::Test::HasFailure() ? 1 : 0);                                \
        },                                                                                 \
        ::testing::ExitedWithCode(0), "");                                                 \
  } while (false)
