/*
 * Supplies a monster that throws from its first update, through an actor factory that answers for
 * this one type name and leaves other requests to the game's own.
 */
#include "failing_monster.hpp"

#include <stdexcept>
#include <string>

#include "game/actors/game_actor_services.hpp"
#include "game/world/entity.hpp"

namespace corvane::vantrel::testing {

namespace {

class failing_monster : public entity {
 public:
  failing_monster(int x, int y) : entity(x, y, -1) {}
  void draw_subpixel(const frame_view&, int, int) override {}
  void update() override { throw std::runtime_error("the test monster's update failed"); }
  bool always_active() const override { return true; }
};

class actors_with_failing_monster final : public game_actor_services {
 public:
  object_ptr create_monster(int x, int y, const std::string& type, const value& arg) override {
    // Matched before the base factory sees the name; arg plays no part for this type.
    if (type == failing_monster_type) return object_ptr(new failing_monster(x, y));
    return game_actor_services::create_monster(x, y, type, arg);
  }
};

}  // namespace

// The function-local static means a second call registers nothing more, and the registration lasts
// until the program exits.
void register_failing_monster_type() {
  // Static initialisers run in link order: registered from main, this one is
  // surely the newest.
  static const actor_services_registration registration(
      []() -> actor_services* { return new actors_with_failing_monster; }, "actors");
}

}  // namespace corvane::vantrel::testing
