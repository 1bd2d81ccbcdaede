/*
 * Walks the arguments once from index 1 and sorts them into options and positional texts, while
 * entries_ keeps both kinds in their original order. Names and values are interned before they are
 * stored, and a repeated option appends to its list instead of overwriting it.
 */
#include "util/option_table.hpp"

namespace corvane {

namespace {

bool is_option(const std::string& argument) {
  return argument.size() >= 2 && (argument[0] == '-' || argument.find('=') != std::string::npos);
}

}  // namespace

option_table::option_table(const std::vector<std::string>& arguments) {
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended) {
      add_positional(argument);
    } else if (is_option(argument)) {
      add_option(argument);
    } else if (argument == "-") {
      options_ended = true;
    } else {
      add_positional(argument);
    }
  }
}

const option_values& option_table::values(const qstring& name) const {
  static const option_values none;
  const auto found = options_.find(name);
  return found == options_.end() ? none : found->second;
}

void option_table::add_option(const std::string& argument) {
  std::size_t name_start = 0;
  // is_option has checked for two characters, so argument[1] exists. A bare "--" becomes an option
  // with an empty name and does not end the options.
  if (argument[0] == '-') name_start = argument[1] == '-' ? 2 : 1;
  const std::size_t equals = argument.find('=', name_start);
  // Without "=", equals is npos and the huge count makes substr run to the end.
  const qstring name = qstring::intern(argument.substr(name_start, equals - name_start));
  boost::optional<qstring> value;
  if (equals != std::string::npos) value = qstring::intern(argument.substr(equals + 1));
  options_[name].push_back(value);
  entries_.emplace_back(name, value.value_or(qstring()));
}

void option_table::add_positional(const std::string& argument) {
  const qstring text = qstring::intern(argument);
  entries_.emplace_back(qstring(), text);
  positional_.push_back(text);
}

}  // namespace corvane
