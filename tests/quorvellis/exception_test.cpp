/*
 * Checks that the exception can be caught through both corvane base types with the same fixed
 * text, and that only BOOST_THROW_EXCEPTION, not a plain throw, attaches the name of the throwing
 * function.
 */
#include "quorvellis/exception.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvane::quorvellis {
namespace {

TEST(QuorvellisException, FixedTextNoDescriptionWithOrWithoutLocation) {
  try {
    BOOST_THROW_EXCEPTION(exception());
  } catch (const corvane::error& e) {
    EXPECT_STREQ(e.what(), "quorvellis::exception");
    EXPECT_EQ(error_description(e), "");
    EXPECT_NE(boost::get_error_info<boost::throw_function>(e), nullptr);
  }
  try {
    throw exception();
  } catch (const corvane::exception& e) {
    EXPECT_STREQ(e.what(), "quorvellis::exception");
    EXPECT_EQ(boost::get_error_info<boost::throw_function>(e), nullptr);
  }
}

}  // namespace
}  // namespace corvane::quorvellis
