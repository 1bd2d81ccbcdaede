/*
 * Builds the complete message at construction, so what() only hands out a pointer to finished
 * text.
 */
#include "game/script/parse_error.hpp"

#include <sstream>

#include <boost/make_shared.hpp>

namespace corvane::vantrel {

parse_error::parse_error(const token& t, const std::string& description) {
  // The stream lets the token print itself through its own operator<<.
  std::ostringstream text;
  text << "Parse error on " << t << ": " << description;
  message = boost::make_shared<std::string>(text.str());
}

parse_error::parse_error(const std::string& description)
    : message(boost::make_shared<std::string>("Parse error: " + description)) {}

}  // namespace corvane::vantrel
