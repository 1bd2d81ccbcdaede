// Reference-counted heap objects that may form cycles. Plain reference
// counting frees what is no longer held; the cycle collector
// (core/garbage_collector.hpp) frees groups of tracked objects that only hold
// each other.
#pragma once

#include <cstddef>
#include <string>

#include "core/handle_addresses.hpp"

namespace corvane {

class gc_handle;
class garbage_collector;

// Receives every handle an object owns; see managed_object::traverse.
using gc_visitor = void (*)(gc_handle*);

class managed_object;

// The record through which weak references learn that their target died.
// Allocated with new; whoever drops the last count deletes it.
struct weak_block {
  int count = 0;
  managed_object* target = nullptr;
};

class managed_object {
 public:
  // Starts with one reference, the creator's; garbage_collector::track gives
  // it up, an object that is never tracked is released by its creator.
  managed_object();
  managed_object(const managed_object&) = delete;
  managed_object& operator=(const managed_object&) = delete;
  // May throw, so that a failing destructor run by a collection reaches the
  // caller of collect.
  virtual ~managed_object() noexcept(false);

  // "<address> of type <readable type name>", for diagnostics.
  virtual std::string describe() const;
  // Calls visit for every gc_handle the object owns; the base owns none.
  virtual void traverse(gc_visitor visit);
  // Drops the outgoing references. An override drops its own state and then
  // calls this one.
  virtual void clear();

  void add_ref() noexcept { ++ref_count_; }
  // Drops one reference; the last one clears the object and destroys it
  // unless clearing made it referenced again. Inline, since most releases
  // only count down.
  void release() {
    if (--ref_count_ == 0) release_last();
  }

  int ref_count() const noexcept { return ref_count_; }
  bool is_tracked() const noexcept { return gc_refs_ != untracked; }
  // Takes one count on `block` and points it at this object.
  void attach_weak_block(weak_block* block) noexcept;
  // Handles recorded while the object is untracked.
  std::size_t recorded_handle_count() const noexcept { return handles_.size(); }

 private:
  friend class gc_handle;
  friend class garbage_collector;

  // gc_refs_ outside a collection: untracked, or tracked and reachable.
  // During one, 0 or more is the index of the object's entry in the
  // collection's table, which holds its count of outside references.
  static constexpr int untracked = -1;
  static constexpr int reachable = -2;

  // The rest of release once the count has reached 0.
  void release_last();
  void drop_weak_block() noexcept;
  void record_handle(gc_handle* handle) { handles_.insert(handle); }
  void forget_handle(gc_handle* handle) noexcept { handles_.erase(handle); }

  // Circular list of the generation holding the object; self-linked in none.
  managed_object* prev_;
  managed_object* next_;
  int ref_count_ = 1;
  int gc_refs_ = untracked;
  weak_block* weak_ = nullptr;
  // Addresses of the handles pointing here, kept only while untracked so that
  // a dying object can empty them. Tracked objects keep none.
  handle_addresses handles_;
};

}  // namespace corvane
