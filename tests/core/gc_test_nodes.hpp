// Managed objects for collector tests: each node owns a list of handles and
// counts how many nodes are alive.
#pragma once

#include <vector>

#include "core/garbage_collector.hpp"
#include "core/gc_handle.hpp"
#include "core/managed_object.hpp"

namespace corvane::testing {

class gc_node : public managed_object {
 public:
  gc_node() { ++alive; }
  ~gc_node() override { --alive; }

  void traverse(gc_visitor visit) override {
    for (gc_handle& h : refs) visit(&h);
  }

  // Adds a reference to `target`.
  void link(managed_object* target) { refs.emplace_back(target); }

  std::vector<gc_handle> refs;
  static inline int alive = 0;
};

// A new node handed to `collector`; the returned handle is its only holder.
inline gc_handle tracked_node(garbage_collector& collector) {
  gc_handle handle(new gc_node);
  collector.track(handle.get());
  return handle;
}

}  // namespace corvane::testing
