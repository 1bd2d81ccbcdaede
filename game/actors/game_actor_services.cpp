/*
 * Registers, during static initialisation, a factory that makes a new game_actor_services under
 * the name "actors".
 */
#include "game/actors/game_actor_services.hpp"

namespace corvane::vantrel {

namespace {

const actor_services_registration game_services_registration([]() -> actor_services* { return new game_actor_services; },
                                               "actors");

}  // namespace

}  // namespace corvane::vantrel
