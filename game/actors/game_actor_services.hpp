// The actors' answers to what the world asks of them: one class, registered
// as "actors"; each subject defines its members in its own source file.
#pragma once

#include "game/world/actor_services.hpp"

namespace corvane::vantrel {

class game_actor_services final : public actor_services {
};

}  // namespace corvane::vantrel
