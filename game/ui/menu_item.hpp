// The entries of menus: drawn in a row of their menu, chosen with the
// confirm action while selected.
#pragma once

#include <boost/function.hpp>
#include <string>

#include "game/ui/formatted_text.hpp"

namespace corvane::vantrel {

class menu_item {
 public:
  menu_item() = default;
  menu_item(const menu_item&) = delete;
  menu_item& operator=(const menu_item&) = delete;
  virtual ~menu_item() = default;

  // Top-left corner at (x, y); distance is how many rows this entry is
  // from the selected one, 0 for the selected entry.
  virtual void draw(int x, int y, int distance) = 0;
  virtual int width() = 0;
  // Once per tick, for the selected entry only; true reports a choice.
  virtual bool activate() = 0;
  virtual bool enabled() = 0;
};

// The text colour (0xRRGGBBAA) of an entry: amber, white when selected,
// greys when disabled.
int menu_text_colour(bool enabled, int distance);

// An entry chosen by the confirm action. With on_select set the choice runs
// it instead and the menu stays open (entries that change a setting in
// place).
class simple_menu_item : public menu_item {
 public:
  explicit simple_menu_item(boost::function<void()> on_select = {}) : on_select(std::move(on_select)) {}

  bool activate() override;
  bool enabled() override { return true; }

  boost::function<void()> on_select;
};

// A fixed label, laid out once in "VeraSeBd.ttf" 16 at most 512 wide.
class plain_text_menu_item : public simple_menu_item {
 public:
  plain_text_menu_item(const std::string& label, boost::function<void()> on_select, bool enabled);

  void draw(int x, int y, int distance) override;
  int width() override { return label.width(); }
  bool enabled() override { return is_enabled; }

  const formatted_text label;
  const bool is_enabled;
};

// A label made anew on every draw, with its state asked on every draw. An
// empty function throws boost::bad_function_call when called.
class dynamic_text_menu_item : public simple_menu_item {
 public:
  // width_units: the entry's width in units of 16 pixels.
  dynamic_text_menu_item(boost::function<std::string()> text, boost::function<bool()> enabled_predicate,
                         int width_units, boost::function<void()> on_select = {});

  void draw(int x, int y, int distance) override;
  int width() override { return width_units * 16; }
  bool enabled() override { return enabled_predicate(); }

  boost::function<std::string()> text;
  boost::function<bool()> enabled_predicate;
  int width_units;
};

}  // namespace corvane::vantrel
