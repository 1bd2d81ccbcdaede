// How many objects a level may hold at once: far above any room's (the
// sample's hold a few dozen; the benchmarks crowd a hall with 4,000), so
// that only a script that creates without end, or a save that holds more,
// meets it. The object past the budget is refused, and the refusal is logged
// once per run, never per object: a script that keeps creating meets it
// every tick.
#pragma once

#include <cstddef>
#include <stdexcept>

namespace corvane::vantrel::game {

inline constexpr std::size_t max_live_objects = 16384;
inline constexpr char too_many_objects_text[] = "Too many objects";

// An object refused at the budget. Logged where it is raised, so the
// hosts of scripts and of the tick end the work that raised it without a
// line of their own.
class too_many_objects : public std::runtime_error {
 public:
  too_many_objects() : std::runtime_error(too_many_objects_text) {}
};

// Throws too_many_objects when a level already holds `live` objects of a
// kind (as many as the budget); the first refusal of the run logs "Too many objects" at level 4.
void check_object_budget(std::size_t live);

namespace seams {
// Tests only: the next refusal logs again.
void forget_object_budget_log();
// Tests only: the budget in force, max_live_objects unless set; a lower one
// lets a test fill a level in a few ticks of a sanitized build.
extern std::size_t object_budget;
}  // namespace seams

}  // namespace corvane::vantrel::game
