#include "game/world/termination_signal.hpp"

#include <csignal>

namespace corvane::vantrel::game {

namespace {

volatile std::sig_atomic_t signalled = 0;
struct sigaction passed_on {};

void note_and_pass_on(int number) {
  signalled = 1;
  if (passed_on.sa_handler == SIG_IGN) return;
  if (passed_on.sa_handler == SIG_DFL) {
    // Nobody makes a quit request of it: it ends the process as before.
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  passed_on.sa_handler(number);
}

}  // namespace

void watch_termination_signal() {
  // SDL puts its own handler back when it handles a signal, and the default
  // one when it shuts down: the watch is renewed whenever it is gone.
  struct sigaction now {};
  if (sigaction(SIGTERM, nullptr, &now) != 0 || now.sa_handler == note_and_pass_on) return;
  struct sigaction noting {};
  noting.sa_handler = note_and_pass_on;
  sigemptyset(&noting.sa_mask);
  sigaction(SIGTERM, &noting, &passed_on);
}

bool take_termination_signal() {
  const bool was = signalled != 0;
  signalled = 0;
  return was;
}

}  // namespace corvane::vantrel::game
