#include "core/auto_init.hpp"

#include "util/exception.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

// Plain pointers, zero-initialised before any dynamic initialiser runs, so
// services in any translation unit may enter themselves in any order.
auto_init* pending_head = nullptr;
auto_init* initialised_head = nullptr;

// Runs one step of the shutdown; an exception is reported (the report itself
// may not fail either) so that the remaining steps still run.
template <typename Step>
void run_reporting_failure(Step step) noexcept {
  try {
    step();
  } catch (...) {
    try {
      report_current_exception();
    } catch (...) {
      // The log itself is failing; nothing is left to tell.
    }
  }
}

}  // namespace

auto_init::auto_init(const char* name, int priority) : priority(priority), name(name) {
  auto_init** link = &pending_head;
  while (*link && (*link)->priority < priority) link = &(*link)->next;
  next = *link;
  *link = this;
}

void auto_init::initialize_all() {
  try {
    while (auto_init* service = pending_head) {
      if (service->name) log_format(log_info, "Initializing %s...", service->name);
      service->initialize();
      pending_head = service->next;
      service->next = initialised_head;
      initialised_head = service;
    }
    log(log_info, "All systems initialized.\n");
  } catch (...) {
    shutdown_all();
    throw;
  }
}

void auto_init::shutdown_all() noexcept {
  while (auto_init* service = initialised_head) {
    run_reporting_failure([service] {
      if (service->name) log_format(log_info, "Uninitializing %s...", service->name);
    });
    run_reporting_failure([service] { service->shutdown(); });
    // Back to the head of the pending list: stopping in reverse start order
    // leaves that list in ascending priority order again.
    initialised_head = service->next;
    service->next = pending_head;
    pending_head = service;
  }
  run_reporting_failure([] { log(log_info, "All systems shut down.\n"); });
}

}  // namespace corvane
