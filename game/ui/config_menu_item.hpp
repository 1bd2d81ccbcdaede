// An option entry: a label, the value chosen and the value in effect side
// by side, coloured apart when the two disagree.
#pragma once

#include <boost/function.hpp>
#include <string>

#include "game/ui/menu_item.hpp"

namespace corvane::vantrel {

class config_menu_item : public simple_menu_item {
 public:
  config_menu_item(const std::string& label, boost::function<std::string()> value,
                   boost::function<std::string()> active_value, boost::function<void()> on_select,
                   boost::function<bool()> enabled_function);

  // The three texts at x, x + 224 and x + 368, fetched and laid out anew at
  // every draw, in the colours of other entries while both values agree,
  // orange (pink when selected) when they differ, greys when disabled. An
  // empty function throws boost::bad_function_call.
  void draw(int x, int y, int distance) override;
  int width() override { return 512; }
  bool enabled() override { return enabled_function(); }

  const std::string label;
  boost::function<std::string()> value;
  boost::function<std::string()> active_value;
  boost::function<bool()> enabled_function;
};

}  // namespace corvane::vantrel
