// Telling a quit asked for by SIGTERM from one asked for at the window:
// SDL turns both into the same quit request, but after a SIGTERM nobody is
// there to answer a window.
#pragma once

namespace corvane::vantrel::game {

// From then on, a SIGTERM is noted before it goes on to the handler that
// was there (SDL's, which makes the quit request). Called as each game
// starts, once SDL is running.
void watch_termination_signal();
// Whether a SIGTERM came since the last call.
bool take_termination_signal();

}  // namespace corvane::vantrel::game
