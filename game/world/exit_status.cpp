#include "game/world/exit_status.hpp"

#include <exception>

#include "game/ui/quit_exception.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {

namespace {

// Inside a catch handler only. A corvane::error gives 1 too: a run that
// failed to start must not report success.
int status_of_current_exception() {
  try {
    throw;
  } catch (const quit_exception&) {
    // Has no base class: it must be caught before the catch-all.
    return 0;
  } catch (const corvane::error& e) {
    e.log(log_error);
  } catch (const std::exception& e) {
    log(log_error, e.what());
  } catch (...) {
    log(log_error, "<Unknown exception>");
  }
  return 1;
}

}  // namespace

int run_with_exit_status(const std::function<void()>& body) {
  int status = 0;
  try {
    body();
  } catch (...) {
    status = status_of_current_exception();
  }
  log(log_error, "Returning from main...");
  return status;
}

}  // namespace corvane::vantrel
