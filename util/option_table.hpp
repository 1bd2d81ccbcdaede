// Arguments split into named options with optional values and positional
// arguments. An option is an argument of at least two characters that starts
// with "-" or contains "=": "-name", "--name", "name=value", "--name=value".
// A lone "-" ends the options; every later argument is positional.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/optional.hpp>

#include "names/qstring.hpp"

namespace corvane {

// One element per occurrence, in argument order; empty where that occurrence
// had no "=".
using option_values = std::vector<boost::optional<qstring>>;

// For an option its name and value (the empty name for no value, so "-x" and
// "-x=" look alike); for a positional argument the empty name and the text.
using command_line_entry = std::pair<qstring, qstring>;

class option_table {
 public:
  // `arguments` starts with the program path, which is skipped.
  explicit option_table(const std::vector<std::string>& arguments);

  // The values of `name`, or one shared empty list when it never occurs.
  const option_values& values(const qstring& name) const;
  const std::vector<qstring>& positional() const { return positional_; }
  // Every argument after the program path but the "-" that ends the options.
  const std::vector<command_line_entry>& entries() const { return entries_; }

 private:
  void add_option(const std::string& argument);
  void add_positional(const std::string& argument);

  std::unordered_map<qstring, option_values> options_;
  std::vector<qstring> positional_;
  std::vector<command_line_entry> entries_;
};

}  // namespace corvane
