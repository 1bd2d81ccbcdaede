/*
 * Draws an option as three texts in one colour and keeps no copy of either value: both are asked
 * for through their functions at each draw, so a change made by on_select shows at the next one.
 * The colour comes from whether the entry is enabled, whether the two strings are equal and
 * whether the distance is 0.
 */
#include "game/ui/config_menu_item.hpp"

#include <cstdint>
#include <utility>

#include "game/ui/font_cache.hpp"
#include "game/ui/formatted_text.hpp"

namespace corvane::vantrel {

namespace {

constexpr int max_text_width = 512;
constexpr int value_column = 224;
constexpr int active_value_column = 368;

// 0xRRGGBBAA.
int config_text_colour(bool enabled, bool values_agree, int distance) {
  // Indexed by state + (selected): state 0 agreeing, 2 differing, 4 disabled.
  static constexpr std::uint32_t colours[6] = {0xffc000ff, 0xffffffff, 0xff8000ff,
                                               0xff8f8fff, 0x808080ff, 0xc0c0c0ff};
  const int state = !enabled ? 4 : values_agree ? 0 : 2;
  // Being disabled outranks a difference, which then goes unseen. An enabled entry whose values
  // differ, at distance 0, takes 2 + 1 = index 3.
  return static_cast<int>(colours[state + (distance == 0)]);
}

}  // namespace

config_menu_item::config_menu_item(const std::string& label, boost::function<std::string()> value,
                                   boost::function<std::string()> active_value, boost::function<void()> on_select,
                                   boost::function<bool()> enabled_function)
    : simple_menu_item(std::move(on_select)),
      label(label),
      value(std::move(value)),
      active_value(std::move(active_value)),
      enabled_function(std::move(enabled_function)) {}

void config_menu_item::draw(int x, int y, int distance) {
  const auto f = get_font("VeraSeBd.ttf", 16);
  // Fetched once per draw, so the colour is chosen from the very strings that are drawn.
  const std::string chosen = value();
  const std::string in_effect = active_value();
  const int colour = config_text_colour(enabled(), chosen == in_effect, distance);
  formatted_text(label, max_text_width, f).draw(x, y, colour, -1);
  formatted_text(chosen, max_text_width, f).draw(x + value_column, y, colour, -1);
  formatted_text(in_effect, max_text_width, f).draw(x + active_value_column, y, colour, -1);
}

}  // namespace corvane::vantrel
