// Caches that can give memory back when the system runs low. A cache derives
// from cached_base, registers itself and implements purge; purge_caches asks
// about half of the registered caches, oldest registration first.
#pragma once

#include <list>
#include <optional>

namespace corvane {

class cached_base {
 public:
  cached_base();
  cached_base(const cached_base&) = delete;
  cached_base& operator=(const cached_base&) = delete;
  virtual ~cached_base();

  // Drops any registration; with true, registers again at the end of the
  // list, so re-registering moves the cache behind the others.
  void set_registered(bool registered);

  // Runs with the registry locked: must not make, destroy, register or
  // unregister caches. Answers true when something was released.
  virtual bool purge() = 0;

 private:
  friend class cache_registry;
  // The cache's entry in the registry's list, or nothing when unregistered.
  // Guarded by the registry's mutex.
  std::optional<std::list<cached_base*>::iterator> entry;
};

// Asks registered caches to purge, oldest first, until (count + 1) / 2 of them
// have released something or the list ends. Answers whether any did.
bool purge_caches();

}  // namespace corvane
