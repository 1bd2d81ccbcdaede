// The actors' answers to what the world asks of them: one class, registered
// as "actors"; each subject defines its members in its own source file.
#pragma once

#include "game/world/actor_services.hpp"

namespace corvane::vantrel {

class game_actor_services final : public actor_services {
 public:
  // particle.cpp
  object_ptr create_particle(const std::string& type, int x, int y, int dx, int dy,
                             const object_ptr& attached) override;
  // bubble.cpp
  object_ptr make_bubble(int x, int y) override;
};

}  // namespace corvane::vantrel
