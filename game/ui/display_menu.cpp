/*
 * Runs the options window over three shared records: the choosers edit the pending one, an apply
 * opens the display with it and reads the active one back, and the accepted one is what a refusal
 * returns to. config() fills all three before the menu runs, since the rows read them at every
 * draw. The frame counter stays outside this cycle and goes straight to the settings.
 */
#include "game/ui/display_menu.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/config_menu_item.hpp"
#include "game/ui/display_settings.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/screen_fit.hpp"
#include "game/ui/settings.hpp"
#include "quorvellis/display.hpp"

namespace corvane::vantrel::display {

namespace {

// The resolution choices after "full screen": the game screen times 1 to 4.
constexpr int largest_window_scale = 4;

const quorvellis::display_settings& running_settings() {
  const quorvellis::display* d = quorvellis::display::instance();
  if (!d) throw std::logic_error("Display menu used without a display");
  return d->settings();
}

// "full screen", or the size as width "x" height.
std::string resolution_text(const quorvellis::display_settings& s) {
  if (s.full_screen) return "full screen";
  return std::to_string(s.size().x) + "x" + std::to_string(s.size().y);
}

settings::section& display_section() { return settings::get_section("display"); }

// Any stored text but "on" reads as "off", so the toggle turns an unknown value into "on".
std::string show_fps_text() { return settings::get(display_section(), "show_fps") == "on" ? "on" : "off"; }

void toggle_show_fps() { settings::set(display_section(), "show_fps", show_fps_text() == "on" ? "off" : "on"); }

void reapply_display_settings() {
  apply_display_settings(pending_display_settings);
  // Read back after the apply, because full screen opens at the desktop size, which the pending
  // record does not hold.
  active_display_settings = running_settings();
}

// After a chooser changed the pending settings: they are shown at once and
// kept only on "Yes"; anything else brings the accepted ones back.
void confirm_display_change() {
  reapply_display_settings();
  // Only index 0, "Yes", accepts. The settings are saved on that path alone, so a refusal has just
  // the records and the display to restore.
  if (run_menu("Use these settings?", menu_list({"Yes", "No"}, 0)) == 0) {
    accepted_display_settings = pending_display_settings;
    save_display_settings(pending_display_settings);
    return;
  }
  pending_display_settings = accepted_display_settings;
  reapply_display_settings();
}

void choose_rasterizer() {
  const std::vector<std::string> names = quorvellis::get_driver_names();
  const auto pending = std::find(names.begin(), names.end(), pending_display_settings.driver);
  // A pending driver that is not among the names preselects the first entry.
  const int selected = pending == names.end() ? 0 : static_cast<int>(pending - names.begin());
  const int r = run_pulldown_choice_menu(names, selected);
  // A negative result leaves the pending record untouched and asks no question.
  if (r < 0) return;
  pending_display_settings.driver = names.at(r);
  confirm_display_change();
}

void choose_resolution() {
  std::vector<std::string> labels{"full screen"};
  for (int n = 1; n <= largest_window_scale; ++n) {
    quorvellis::display_settings windowed(game_screen_width * n, game_screen_height * n);
    labels.push_back(resolution_text(windowed));
  }
  // The index doubles as the scale, because "full screen" takes place 0: choosing entry 2 gives
  // 640 * 2 by 480 * 2, so 1280 x 960. New labels must keep this order.
  const int r = run_pulldown_choice_menu(labels, 0);
  if (r < 0) return;
  if (r == 0) {
    // The window size stays in the record, so saving it still writes the earlier scale.
    pending_display_settings.full_screen = true;
  } else {
    pending_display_settings.full_screen = false;
    pending_display_settings.set_size(game_screen_width * r, game_screen_height * r);
  }
  confirm_display_change();
}

bool always() { return true; }

}  // namespace

void config() {
  active_display_settings = running_settings();
  load_display_settings(pending_display_settings);
  // Copied before any chooser runs, so a first refusal returns to the loaded settings.
  accepted_display_settings = pending_display_settings;
  menu_list list;
  list.add(new config_menu_item(
      "Rasterizer:", [] { return pending_display_settings.driver; }, [] { return active_display_settings.driver; },
      choose_rasterizer, always));
  list.add(new config_menu_item(
      "Resolution:", [] { return resolution_text(pending_display_settings); },
      [] { return resolution_text(active_display_settings); }, choose_resolution, always));
  list.add(new config_menu_item("Show fps:", show_fps_text, show_fps_text, toggle_show_fps, always));
  list.add(new plain_text_menu_item("Reset", [] { reapply_display_settings(); }, true));
  run_pulldown_menu(list);
}

}  // namespace corvane::vantrel::display
