// The sounds of the level's doors and portals.
#include "game/ui/sound_registry.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel {

namespace {

// Per event 0 opened, 1 closed, 2 locked; null plays nothing.
constexpr const char* door_sounds[] = {"open", "close", "locked"};
constexpr const char* portal_sounds[] = {"portal_go", nullptr, "portal_locked"};

}  // namespace

void Level::door_event(int index, int event) const {
  if (index < 0 || index >= door_count || event < 0 || event > 2) return;
  const door& d = doors[index];
  if (d.picture < 0) return;
  const char* const name = (d.portal ? portal_sounds : door_sounds)[event];
  if (!name) return;
  if (const boost::shared_ptr<Sound> sound = get_sound(name))
    game::play_positional_sound(sound, d.tile_x * 32 + 16, d.tile_y * 32 + 16, 255);
}

}  // namespace corvane::vantrel
