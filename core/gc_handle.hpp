// An owning reference to a managed object. While the target is untracked the
// handle's address is recorded in it, so a copy or a move records its own
// address and forgets the old one.
#pragma once

#include <cstddef>
#include <functional>

#include "core/managed_object.hpp"

namespace corvane {

class gc_handle {
 public:
  gc_handle() noexcept = default;
  // Adds a reference to `target` (which may be null).
  explicit gc_handle(managed_object* target);
  gc_handle(const gc_handle& other);
  gc_handle(gc_handle&& other) noexcept;
  gc_handle& operator=(const gc_handle& other);
  gc_handle& operator=(gc_handle&& other) noexcept;
  ~gc_handle();

  // Refers to `target` instead of the current target, which is released
  // last; nothing changes when they are the same.
  void reset(managed_object* target = nullptr);

  managed_object* get() const noexcept { return target_; }
  managed_object* operator->() const noexcept { return target_; }
  explicit operator bool() const noexcept { return target_ != nullptr; }
  // The target as a T, or null when it is none or not a T.
  template <typename T>
  T* get_as() const {
    return dynamic_cast<T*>(target_);
  }

  // The visitor that clear passes to traverse: drops the handle's reference
  // and leaves the handle empty.
  static void release_child(gc_handle* handle);

  friend bool operator==(const gc_handle& a, const gc_handle& b) noexcept { return a.target_ == b.target_; }

 private:
  friend class managed_object;
  friend class garbage_collector;

  void attach();
  // Drops the reference; target_ is left as it was.
  void detach();

  managed_object* target_ = nullptr;
};

}  // namespace corvane

// Handles key hash maps by the identity of their target.
template <>
struct std::hash<corvane::gc_handle> {
  std::size_t operator()(const corvane::gc_handle& handle) const noexcept {
    return std::hash<const void*>()(handle.get());
  }
};
