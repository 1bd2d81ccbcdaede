/*
 * Checks the conversions between double and text, and the rounding of a double to int. Text made
 * by to_string must read back as the same double, to_double must refuse text it cannot use
 * entirely, and round_to_int must throw when the result does not fit an int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <boost/lexical_cast.hpp>
#include <boost/math/policies/error_handling.hpp>

#include "util/number_text.hpp"

namespace corvane {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, ToStringKeepsSeventeenDigits) {
  EXPECT_EQ(to_string(0.1), "0.10000000000000001");
  EXPECT_EQ(to_string(2.5), "2.5");
  EXPECT_EQ(to_string(-inf), "-inf");
  EXPECT_EQ(to_string(nan), "nan");
  EXPECT_EQ(to_string(-nan), "-nan");
  // Seventeen significant digits identify every double, so exact equality is right here, even for
  // 5e-324, the smallest positive one.
  for (double x : {0.1, 1.0 / 3, 1e300, 5e-324, -123.456})
    EXPECT_EQ(to_double(to_string(x)), x) << to_string(x);
}

TEST(NumberText, ToDoubleNeedsTheWholeText) {
  EXPECT_EQ(to_double("1.5"), 1.5);
  EXPECT_EQ(to_double("+2e3"), 2000.0);
  EXPECT_EQ(to_double("-INFINITY"), -inf);
  EXPECT_EQ(to_double("inf"), inf);
  EXPECT_TRUE(std::isnan(to_double("NaN")));
  // Several of these begin with a usable number, such as the 1 in "1e" or "1x"; a parser that
  // stops at the first bad character would accept them.
  for (const char* bad : {"1e", " 1", "1 ", "1x", "", "-", "1e+", "0x"})
    EXPECT_THROW(to_double(bad), boost::bad_lexical_cast) << '"' << bad << '"';
}

TEST(NumberText, RoundToIntRoundsHalvesAwayFromZero) {
  struct Case {
    double in;
    int out;
  };
  // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and cutting off the fraction
  // would wrongly give 1. The smallest int is written as -2147483647 - 1 because 2147483648 does
  // not fit an int literal.
  const Case cases[] = {
      {0.5, 1},  {-0.5, -1}, {2.5, 3}, {-2.5, -3}, {1.4999999999999998, 1}, {0.49999999999999994, 0},
      {-0.0, 0}, {-1.5, -2}, {7.0, 7}, {2147483647.4, 2147483647},          {-2147483648.4, -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(round_to_int(c.in), c.out) << c.in;
}

TEST(NumberText, RoundToIntRejectsWhatNoIntHolds) {
  // The limit applies to the rounded value: 2147483647.4 still gives 2147483647, but 2147483647.5
  // would round to 2147483648, one too many.
  for (double bad : {nan, inf, -inf, 2147483647.5, -2147483648.5, 1e300}) {
    try {
      round_to_int(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const boost::math::rounding_error& e) {
      EXPECT_NE(std::string(e.what()).find("boost::math::round<double>(double)"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("can not be represented in the target integer type."), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace corvane
