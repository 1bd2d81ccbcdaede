/*
 * Moves one word between three forms as addresses come and go: zero, a bare address, and a tagged
 * pointer to an owned heap set. The second distinct address causes the move to the heap; a set
 * that shrinks to one address stays there until it is empty.
 */
#include "core/handle_addresses.hpp"

#include <memory>

namespace corvane {

void handle_addresses::insert(gc_handle* handle) {
  if (empty()) {
    bits = reinterpret_cast<std::uintptr_t>(handle);
    return;
  }
  if (!on_heap()) {
    if (single() == handle) return;
    auto set = std::make_unique<heap_set>();
    set->insert(single());
    set->insert(handle);
    // Ownership passes only after both inserts succeeded, so an exception leaves the inline
    // address in place.
    bits = reinterpret_cast<std::uintptr_t>(set.release()) | heap_tag;
    return;
  }
  heap()->insert(handle);
}

void handle_addresses::erase(gc_handle* handle) noexcept {
  if (empty()) return;
  if (!on_heap()) {
    if (single() == handle) bits = 0;
    return;
  }
  heap_set* set = heap();
  set->erase(handle);
  if (set->empty()) clear();
}

std::size_t handle_addresses::size() const noexcept {
  if (empty()) return 0;
  return on_heap() ? heap()->size() : 1;
}

void handle_addresses::clear() noexcept {
  if (on_heap()) delete heap();
  bits = 0;
}

std::vector<gc_handle*> handle_addresses::take() {
  std::vector<gc_handle*> all;
  if (on_heap())
    all.assign(heap()->begin(), heap()->end());
  else if (!empty())
    all.push_back(single());
  clear();
  return all;
}

}  // namespace corvane
