// The entry function's outer handler: what ends the run, and the program's
// result for it.
#pragma once

#include <functional>

namespace corvane::vantrel {

// Runs `body`, which undoes what it started as it unwinds. Result 0 when it
// returns or leaves through quit_exception (nothing logged); 1 for any other
// exception, logged at level 4: a corvane::error with its error information,
// another std::exception by its text, anything else as "<Unknown
// exception>". Then logs "Returning from main..." at level 4.
int run_with_exit_status(const std::function<void()>& body);

}  // namespace corvane::vantrel
