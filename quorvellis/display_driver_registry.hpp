// The display drivers by name: a list of registrations, newest first, filled
// before main and read by the display when it opens.
#pragma once

#include <string>
#include <vector>

namespace corvane::quorvellis {

class display_impl;
class display_settings;

class display_driver_registration {
 public:
  // Returns a driver owned by the caller; throws quorvellis::exception when
  // the driver cannot start.
  using factory_fn = display_impl* (*)(const display_settings&);

  // Puts the entry at the front of the list. `name` must outlive the entry.
  display_driver_registration(factory_fn factory, const char* name);
  display_driver_registration(const display_driver_registration&) = delete;
  display_driver_registration& operator=(const display_driver_registration&) = delete;
  // Meant for exit: empties the whole registry, whatever entries remain.
  ~display_driver_registration();

  // The list's head; the built-in drivers are registered on the first call.
  static display_driver_registration** head();

  factory_fn factory;
  const char* name;
  display_driver_registration* next;
};

// The first entry whose name equals `name` exactly, or null.
display_driver_registration* find_display_driver(const std::string& name);
// Every entry, in list order.
std::vector<display_driver_registration*> list_display_drivers();

// Registers the drivers built into the graphics layer, once, in the order
// that leaves them listed as the game offers them.
void register_builtin_display_drivers();

}  // namespace corvane::quorvellis
