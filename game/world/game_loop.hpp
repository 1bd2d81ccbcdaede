// The running game on the run loop: the tick that advances the world, the
// camera that follows the player and streams map codes around the view,
// the in-game keys and menus, and the frame.
#pragma once

#include <string>

#include "game/ui/interaction.hpp"
#include "game/world/frame_view.hpp"

namespace corvane::vantrel {

// Its step is game::update, its draw game::draw.
class GameInteraction : public Interaction {
 public:
  using Interaction::draw;
  void draw(int fraction) override;
  int step() override;
};

namespace game {

// The tick; then 1 without a player, else whether the game ended. A
// failure is logged "Exception in game::update..." and rethrown.
int update();
void tick();
// Follows the player with the view, applies the map codes coming within
// 320 / 240 pixels of it and recomputes the active area.
void fix_view();
// The first alive object with a song, else the level's, else silence.
void fix_music();

// Steps 15 to 17 of the tick: the inventory and pause menus, the keys
// bound to no action, and the question after death.
void handle_menus_and_keys();
// "Chapter <numeral> - <difficulty>" for the game variables.
std::string pause_menu_title();
// "<name> = <value>" of the game variable, as it is now.
std::string game_variable_label(const std::string& name);

// The frame view of the tick fraction, then draw_frame. A failure is
// logged "Exception in game::draw..." and rethrown.
void draw(int fraction);
// The level, the minimap, the bars, the spell, the objects' HUD, the
// overlay message and the help hint.
void draw_frame(const frame_view& view);

}  // namespace game
}  // namespace corvane::vantrel
