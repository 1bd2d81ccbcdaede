// How many objects a level may hold at once: far above any room's (the
// sample's hold a few dozen; the benchmarks crowd a hall with 4,000), so
// that only a script that creates without end, or a save that holds more,
// meets it. The object past the budget is refused, and the refusal is logged
// once per room visit, never per object: a script that keeps creating meets
// it every tick.
#pragma once

#include <cstddef>

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel::game {

inline constexpr std::size_t max_live_objects = 16384;
inline constexpr char too_many_objects_text[] = "Too many objects";

// The script steps a refusal takes of the tick's (run_budget.hpp): with
// each refusal's unwinding costing as much as thousands of cheap steps, a
// room of creators at the budget meets a few hundred refusals a tick and
// then runs no more of its scripts until the next.
inline constexpr long long refused_object_steps = 2000;

// An object refused at the budget. Logged where it is raised, so the
// hosts of scripts and of the tick end the work that raised it without a
// line of their own.
class too_many_objects : public logged_refusal {
 public:
  too_many_objects() : logged_refusal(too_many_objects_text) {}
};

// Throws too_many_objects, after taking refused_object_steps, when a level
// already holds `live` objects of a kind (as many as the budget); the first
// refusal of a room visit logs "Too many objects" at level 4.
void check_object_budget(std::size_t live);

// A new room visit, or a new game: the next refusal logs again.
void log_next_object_refusal();

namespace seams {
// Tests only: the budget in force, max_live_objects unless set; a lower one
// lets a test fill a level in a few ticks of a sanitized build.
extern std::size_t object_budget;
}  // namespace seams

}  // namespace corvane::vantrel::game
