/*
 * Maps an attribute id to a pointer into the current game state, so writing through it changes the
 * counter directly.
 */
#include "game/actors/heroine_vitals.hpp"

#include "game/world/game_state.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

int* heroine_vital(qstring name) {
  switch (name.id()) {
    case names::id_hp: return &game::current().life;
    case names::id_mp: return &game::current().mana;
    default: return nullptr;
  }
}

}  // namespace corvane::vantrel
