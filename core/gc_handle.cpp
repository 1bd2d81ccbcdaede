#include "core/gc_handle.hpp"

#include <utility>

namespace corvane {

gc_handle::gc_handle(managed_object* target) : target_(target) { attach(); }

gc_handle::gc_handle(const gc_handle& other) : target_(other.target_) { attach(); }

gc_handle::gc_handle(gc_handle&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {
  if (target_ && !target_->is_tracked()) {
    target_->record_handle(this);
    target_->forget_handle(&other);
  }
}

gc_handle& gc_handle::operator=(const gc_handle& other) {
  gc_handle copy(other);
  return *this = std::move(copy);
}

gc_handle& gc_handle::operator=(gc_handle&& other) noexcept {
  if (this == &other) return *this;
  // The old target is released last: releasing may run arbitrary clear code,
  // which must find both handles in a consistent state.
  managed_object* old = std::exchange(target_, nullptr);
  if (old && !old->is_tracked()) old->forget_handle(this);
  target_ = std::exchange(other.target_, nullptr);
  if (target_ && !target_->is_tracked()) {
    target_->record_handle(this);
    target_->forget_handle(&other);
  }
  if (old) old->release();
  return *this;
}

gc_handle::~gc_handle() { detach(); }

void gc_handle::reset(managed_object* target) {
  if (target == target_) return;
  managed_object* old = std::exchange(target_, target);
  try {
    attach();
  } catch (...) {
    target_ = old;
    throw;
  }
  if (old) {
    if (!old->is_tracked()) old->forget_handle(this);
    old->release();
  }
}

void gc_handle::attach() {
  if (!target_) return;
  if (!target_->is_tracked()) target_->record_handle(this);
  target_->add_ref();
}

void gc_handle::detach() {
  if (!target_) return;
  if (!target_->is_tracked()) target_->forget_handle(this);
  target_->release();
}

void gc_handle::release_child(gc_handle* handle) {
  // Emptied before the release, so that clear code reached through the
  // release never sees the reference twice.
  managed_object* target = std::exchange(handle->target_, nullptr);
  if (!target) return;
  if (!target->is_tracked()) target->forget_handle(handle);
  target->release();
}

}  // namespace corvane
