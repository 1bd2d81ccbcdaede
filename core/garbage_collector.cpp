#include "core/garbage_collector.hpp"

#include <algorithm>
#include <typeinfo>

#include "core/type_name.hpp"
#include "util/exception.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

garbage_collector* process_collector = nullptr;

// Set while a collection runs, in any collector: clear, traverse and
// destructor code must not start a second one.
bool collecting = false;

// The mark phase's work stack, reached by the mark visitor, which is a plain
// function.
std::vector<managed_object*>* active_mark_stack = nullptr;

// Full collections at shutdown while they still free something.
constexpr int shutdown_collection_limit = 16;

// A temporary reference taken by the collector. drop() is the normal way
// out, so that an exception from the release reaches the caller; the
// destructor only cleans up after an exception.
class object_hold {
 public:
  explicit object_hold(managed_object* object) : object(object) { object->add_ref(); }
  object_hold(const object_hold&) = delete;
  object_hold& operator=(const object_hold&) = delete;
  ~object_hold() { drop(); }
  void drop() {
    if (managed_object* held = std::exchange(object, nullptr)) held->release();
  }

 private:
  managed_object* object;
};

}  // namespace

// Sets the re-entrancy flag for one collection. Should the collection end in
// an exception, its objects are marked reachable again and put where
// survivors go, so the next collection finds a consistent state.
class garbage_collector::collection {
 public:
  collection(garbage_collector& collector, int generation) : collector(collector), generation(generation) {
    collecting = true;
  }
  collection(const collection&) = delete;
  collection& operator=(const collection&) = delete;
  ~collection() {
    if (!finished) {
      restore(young());
      collector.mark_stack.clear();
      active_mark_stack = nullptr;
      keep_survivors();
    }
    collecting = false;
  }

  managed_object& young() { return collector.generations[static_cast<std::size_t>(generation)]; }

  void keep_survivors() {
    finished = true;
    if (generation < oldest_generation)
      append_list(young(), collector.generations[static_cast<std::size_t>(generation) + 1]);
  }

 private:
  garbage_collector& collector;
  int generation;
  bool finished = false;
};

void garbage_collector::append_list(managed_object& from, managed_object& to) noexcept {
  if (from.next_ == &from) return;
  managed_object* first = from.next_;
  managed_object* last = from.prev_;
  managed_object* tail = to.prev_;
  tail->next_ = first;
  first->prev_ = tail;
  last->next_ = &to;
  to.prev_ = last;
  from.next_ = from.prev_ = &from;
}

void garbage_collector::subtract_reference(gc_handle* handle) {
  managed_object* target = handle->target_;
  if (target && target->gc_refs_ >= 0) --target->gc_refs_;
}

void garbage_collector::mark_reference(gc_handle* handle) {
  managed_object* target = handle->target_;
  if (!target) return;
  if (target->gc_refs_ == managed_object::unmarked) {
    // The collector's hold is dropped directly: this handle keeps a count,
    // so no release code has to run.
    --target->ref_count_;
  } else if (target->gc_refs_ < 0) {
    return;
  }
  target->gc_refs_ = managed_object::reachable;
  active_mark_stack->push_back(target);
}

void garbage_collector::track(managed_object* object) {
  if (object->is_tracked()) return;
  if (object->ref_count_ == 1) {
    // Nobody but the creator held it: giving up that reference ends it.
    object->release();
    return;
  }
  --object->ref_count_;
  object->gc_refs_ = managed_object::reachable;
  object->handles_.clear();
  managed_object& head = generations[0];
  object->prev_ = &head;
  object->next_ = head.next_;
  head.next_->prev_ = object;
  head.next_ = object;

  if (++counters[0] <= collection_threshold) return;
  for (int generation = 0; generation < oldest_generation; ++generation) {
    if (++counters[static_cast<std::size_t>(generation) + 1] <= generation_fall_off) {
      collect(generation);
      return;
    }
  }
  collect(oldest_generation);
}

bool garbage_collector::collect(int generation) {
  if (collecting) return false;
  generation = std::clamp(generation, 0, oldest_generation);
  collection scope(*this, generation);
  managed_object& young = scope.young();
  for (int younger = 0; younger < generation; ++younger)
    append_list(generations[static_cast<std::size_t>(younger)], young);
  std::fill(counters.begin(), counters.begin() + generation + 1, 0);

  // Only the mark and sweep passes change the list, each in its own way
  // (see there); the passes before it never do.
  std::size_t count = 0;
  for (managed_object* o = young.next_; o != &young; o = o->next_) {
    if (o->gc_refs_ != managed_object::reachable)
      log_format(log_critical,
                 "Object in garbage collector not marked reachable:\n  %s of type %s, ref_count %s, gc_refs %s.\n",
                 static_cast<const void*>(o), readable_type_name(typeid(*o)), o->ref_count_, o->gc_refs_);
    o->gc_refs_ = o->ref_count_;
    ++count;
  }
  log_format(log_info, "Collecting garbage, generation %s, %s objects.", generation, count);

  // Afterwards gc_refs counts the references from outside the set.
  for (managed_object* o = young.next_; o != &young; o = o->next_) o->traverse(&subtract_reference);
  mark(young);
  const bool collected = sweep(young);
  scope.keep_survivors();
  return collected;
}

void garbage_collector::mark(managed_object& young) {
  mark_stack.clear();
  active_mark_stack = &mark_stack;
  // No list changes here: an object with references from outside keeps a
  // count when its hold is dropped. An object with none is held as soon as
  // the walk meets it, so that the sweep can clear the garbage in list
  // order without releasing any of it to zero early.
  for (managed_object* o = young.next_; o != &young; o = o->next_) {
    if (o->gc_refs_ == 0) {
      o->add_ref();
      o->gc_refs_ = managed_object::unmarked;
      continue;
    }
    // Below 0: marked from an earlier root, or held unmarked.
    if (o->gc_refs_ < 0) continue;
    object_hold hold(o);
    o->gc_refs_ = managed_object::reachable;
    o->traverse(&mark_reference);
    while (!mark_stack.empty()) {
      managed_object* next = mark_stack.back();
      mark_stack.pop_back();
      next->traverse(&mark_reference);
    }
    hold.drop();
  }
  active_mark_stack = nullptr;
}

bool garbage_collector::sweep(managed_object& young) {
  // Every garbage object is held, so clearing one never releases another to
  // zero: a long garbage chain is not torn down by a recursion as deep as
  // the chain. Dropping an object's hold right after its clear destroys it,
  // or the object still referencing it does so when cleared in turn (by
  // then it has nothing left to release). Objects die only behind the walk
  // (the next one is held or a survivor), and each destructor unlinks its
  // object. An object that clearing made referenced again stays in `young`
  // with the survivors.
  bool collected = false;
  for (managed_object *o = young.next_, *next; o != &young; o = next) {
    next = o->next_;
    if (o->gc_refs_ != managed_object::unmarked) continue;
    collected = true;
    o->gc_refs_ = managed_object::reachable;
    try {
      o->clear();
    } catch (...) {
      o->release();
      throw;
    }
    o->release();
  }
  return collected;
}

void garbage_collector::restore(managed_object& young) {
  // Holds are dropped only once the walk is done: dropping one may destroy
  // objects anywhere in the list.
  std::vector<managed_object*> held;
  for (managed_object* o = young.next_; o != &young; o = o->next_) {
    if (o->gc_refs_ == managed_object::unmarked) held.push_back(o);
    o->gc_refs_ = managed_object::reachable;
  }
  for (managed_object* o : held) {
    try {
      o->release();
    } catch (...) {
      report_current_exception();
    }
  }
}

void garbage_collector::shut_down() noexcept {
  while (!roots.empty()) {
    gc_handle* root = *roots.begin();
    roots.erase(roots.begin());
    try {
      gc_handle::release_child(root);
    } catch (...) {
      report_current_exception();
    }
  }
  for (int run = 0; run < shutdown_collection_limit; ++run) {
    try {
      if (!collect(oldest_generation)) break;
    } catch (...) {
      report_current_exception();
    }
  }
  for (managed_object& head : generations) {
    for (managed_object* o = head.next_; o != &head; o = o->next_) {
      try {
        log_format(log_error, "Uncollected object: %s (ref_count = %s)", o->describe(), o->ref_count_);
      } catch (...) {
        report_current_exception();
      }
    }
  }
}

std::size_t garbage_collector::generation_size(int generation) const {
  const managed_object& head = generations.at(static_cast<std::size_t>(generation));
  std::size_t size = 0;
  for (const managed_object* o = head.next_; o != &head; o = o->next_) ++size;
  return size;
}

garbage_collector* garbage_collector::instance() noexcept { return process_collector; }

void garbage_collector::add_root(gc_handle* root) {
  if (process_collector) process_collector->roots.insert(root);
}

void garbage_collector::remove_root(gc_handle* root) noexcept {
  if (process_collector) process_collector->roots.erase(root);
}

bool collect_garbage() {
  return process_collector ? process_collector->collect(garbage_collector::oldest_generation) : false;
}

namespace garbage_collector_service {

void initialize() {
  if (!process_collector) process_collector = new garbage_collector;
}

void shutdown() noexcept {
  if (!process_collector) return;
  process_collector->shut_down();
  delete process_collector;
  process_collector = nullptr;
}

}  // namespace garbage_collector_service

}  // namespace corvane
