// The script framework's parse failure: the compiler ends a compile with it,
// data-file readers log it and skip the statement.
#pragma once

#include <exception>
#include <string>

#include <boost/shared_ptr.hpp>

#include "game/script/token.hpp"

namespace corvane::vantrel {

class parse_error : public std::exception {
 public:
  // "Parse error on " + the token's printed form + ": " + description.
  parse_error(const token& t, const std::string& description);
  // "Parse error: " + description, where no token is at hand.
  explicit parse_error(const std::string& description);

  const char* what() const noexcept override { return message->c_str(); }

 private:
  // Shared, so that the copies made while throwing share one text.
  boost::shared_ptr<std::string> message;
};

}  // namespace corvane::vantrel
