/*
 * Ties input to an object's lifetime, so locals declared after it can still use input while being
 * destroyed.
 */
#include "game/world/input_session.hpp"

#include "game/ui/input.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {

input_session::input_session() { Input::initialize(); }

input_session::~input_session() {
  log(log_info, "Shutting down input...");
  Input::shutdown();
  log(log_info, "Input successfully shut down.");
}

}  // namespace corvane::vantrel
