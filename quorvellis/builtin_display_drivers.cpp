// The drivers built into the graphics layer. Each registration goes to the
// front of the list, so the first registered here is listed last.
#include "quorvellis/display_driver_registry.hpp"
#include "quorvellis/sw_driver.hpp"

namespace corvane::quorvellis {

void register_builtin_display_drivers() {
  static display_driver_registration software(&create_sw_display_impl, "software");
}

namespace {

// Registered before main, as every program-wide list is.
const bool registered_before_main = (register_builtin_display_drivers(), true);

}  // namespace

}  // namespace corvane::quorvellis
