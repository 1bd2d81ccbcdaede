// A table of inputs a content writer must refuse, each with the message of
// its std::invalid_argument.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace corvane::content::testing {

struct refused_input {
  const char* text;
  const char* message;
};

template <class Parse>
void expect_refused(const std::vector<refused_input>& cases, Parse parse) {
  for (const refused_input& c : cases) {
    try {
      parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

}  // namespace corvane::content::testing
