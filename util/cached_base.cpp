/*
 * Keeps one process-wide list of registered caches and asks them for memory back. Each cache holds
 * its own place in that list, so leaving it takes no search, and one mutex guards both the list
 * and those places.
 */
#include "util/cached_base.hpp"

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

namespace corvane {

class cache_registry {
 public:
  // Made by the first cache or purge, so it outlives every cache with static
  // storage made after it.
  static cache_registry& instance() {
    static cache_registry registry;
    return registry;
  }

  void set_registered(cached_base& cache, bool registered) {
    boost::lock_guard<boost::mutex> lock(mutex);
    // List iterators survive changes to other entries, so the stored one is still good. Erasing it
    // first keeps a cache from being listed twice.
    if (cache.entry) {
      caches.erase(*cache.entry);
      cache.entry.reset();
    }
    if (registered) cache.entry = caches.insert(caches.end(), &cache);
  }

  bool purge() {
    boost::lock_guard<boost::mutex> lock(mutex);
    // Rounds up: 5 caches give 3, one gives 1.
    const std::size_t target = (caches.size() + 1) / 2;
    std::size_t purged = 0;
    for (auto it = caches.begin(); it != caches.end() && purged < target; ++it) {
      if ((*it)->purge()) ++purged;
    }
    return purged > 0;
  }

 private:
  boost::mutex mutex;
  // In order of registration.
  std::list<cached_base*> caches;
};

cached_base::cached_base() { cache_registry::instance(); }

cached_base::~cached_base() { set_registered(false); }

void cached_base::set_registered(bool registered) { cache_registry::instance().set_registered(*this, registered); }

bool purge_caches() { return cache_registry::instance().purge(); }

}  // namespace corvane
