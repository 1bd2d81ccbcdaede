#include "util/number_text.hpp"

#include <limits>

#include <boost/lexical_cast.hpp>
#include <boost/math/policies/error_handling.hpp>
#include <boost/math/special_functions/round.hpp>

namespace corvane {

std::string to_string(double value) { return boost::lexical_cast<std::string>(value); }

double to_double(const std::string& text) { return boost::lexical_cast<double>(text); }

int round_to_int(double value) {
  const double rounded = boost::math::round(value);
  // An out-of-range value fails like a non-finite one instead of converting
  // to an undefined int.
  if (rounded > static_cast<double>(std::numeric_limits<int>::max()) ||
      rounded < static_cast<double>(std::numeric_limits<int>::min()))
    return static_cast<int>(boost::math::policies::raise_rounding_error(
        "boost::math::round<%1%>(%1%)", nullptr, value, 0.0, boost::math::policies::policy<>()));
  return static_cast<int>(rounded);
}

}  // namespace corvane
