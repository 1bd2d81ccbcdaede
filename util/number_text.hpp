// Doubles as text and rounded to integers.
#pragma once

#include <string>

namespace corvane {

// boost::lexical_cast: 17 significant digits, so the text reads back to the
// same double; "nan" and "inf" with their sign.
std::string to_string(double value);

// boost::lexical_cast: the whole text must be a number (no blanks, nothing
// left over), or nan/inf/infinity in any case; throws
// boost::bad_lexical_cast otherwise.
double to_double(const std::string& text);

// Nearest integer, halves away from zero. A value that is not finite or does
// not fit an int raises boost::math::rounding_error.
int round_to_int(double value);

}  // namespace corvane
