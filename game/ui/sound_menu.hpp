// The sound options window: two entries that switch sound effects and music
// on or off, each choice applied at once and written to the settings.
#pragma once

#include "game/ui/menu_list.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

class ConfigMenuInteraction : public WindowInteraction {
 public:
  void draw(int x, int y) override;
  // -1 on cancel; a choice flips its switch, stores it and stays open.
  int step() override;

  // A new list from the current switches ("Sound effects: " and "Music: ",
  // each with "on" or "off"), on the same selected entry.
  void rebuild();

  menu_list list;
};

// A 320 x 48 pulldown until cancelled.
void configure_sound();

}  // namespace corvane::vantrel
