#include "core/managed_object.hpp"

#include <typeinfo>
#include <utility>

#include "core/gc_handle.hpp"
#include "core/type_name.hpp"
#include "util/log_format.hpp"

namespace corvane {

managed_object::managed_object() : prev_(this), next_(this) {}

managed_object::~managed_object() noexcept(false) {
  if (!handles_.empty()) {
    // The handles would dangle otherwise. Their references die with the
    // object, so they are emptied without releasing: releasing here could
    // reach zero and destroy the object a second time.
    for (gc_handle* handle : handles_.take()) handle->target_ = nullptr;
  }
  drop_weak_block();
  prev_->next_ = next_;
  next_->prev_ = prev_;
  prev_ = next_ = this;
  ref_count_ = -1;
  gc_refs_ = untracked;
}

std::string managed_object::describe() const {
  return format_string("%s of type %s", static_cast<const void*>(this), readable_type_name(typeid(*this)));
}

void managed_object::traverse(gc_visitor) {}

void managed_object::clear() {
  drop_weak_block();
  traverse(&gc_handle::release_child);
}

void managed_object::release_last() {
  clear();
  if (ref_count_ != 0) {
    log_format(log_warning, "Object ressurected in finalize function: %s", describe());
    return;
  }
  delete this;
}

void managed_object::attach_weak_block(weak_block* block) noexcept {
  drop_weak_block();
  ++block->count;
  block->target = this;
  weak_ = block;
}

void managed_object::drop_weak_block() noexcept {
  weak_block* block = std::exchange(weak_, nullptr);
  if (!block) return;
  block->target = nullptr;
  if (--block->count == 0) delete block;
}

}  // namespace corvane
