/*
 * Turns an object count at the budget into a charged exception, with a flag that limits the
 * logging until it is reset.
 */
#include "game/world/object_budget.hpp"

#include "game/script/run_budget.hpp"
#include "util/log.hpp"

namespace corvane::vantrel::game {

namespace {

bool refusal_logged = false;

}  // namespace

namespace seams {
std::size_t object_budget = max_live_objects;
}  // namespace seams

void check_object_budget(std::size_t live) {
  // At a budget of 16384, 16383 live objects pass and 16384 are refused.
  if (live < seams::object_budget) return;
  if (!refusal_logged) {
    refusal_logged = true;
    log(log_error, too_many_objects_text);
  }
  charge_steps(refused_object_steps);
  throw too_many_objects();
}

void log_next_object_refusal() { refusal_logged = false; }

}  // namespace corvane::vantrel::game
