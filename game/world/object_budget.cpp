#include "game/world/object_budget.hpp"

#include "util/log.hpp"

namespace corvane::vantrel::game {

namespace {

bool refusal_logged = false;

}  // namespace

void check_object_budget(std::size_t live) {
  if (live < max_live_objects) return;
  if (!refusal_logged) {
    refusal_logged = true;
    log(log_error, too_many_objects_text);
  }
  throw too_many_objects();
}

namespace seams {
void forget_object_budget_log() { refusal_logged = false; }
}  // namespace seams

}  // namespace corvane::vantrel::game
