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

// The collector whose collection runs, reached by the visitors, which are
// plain functions.
garbage_collector* active = nullptr;

// How many entries ahead the sweep asks for an object's memory.
constexpr std::size_t sweep_prefetch_distance = 8;

// Full collections at shutdown while they still free something.
constexpr int shutdown_collection_limit = 16;

}  // namespace

// Sets the re-entrancy flag for one collection. Should the collection end in
// an exception, its objects are marked reachable again and put where
// survivors go, so the next collection finds a consistent state.
class garbage_collector::collection {
 public:
  collection(garbage_collector& collector, int generation) : collector(collector), generation(generation) {
    collecting = true;
    active = &collector;
  }
  collection(const collection&) = delete;
  collection& operator=(const collection&) = delete;
  ~collection() {
    if (!finished) {
      collector.mark_stack.clear();
      collector.restore();
      // Nothing was freed, as far as the collector knows.
      keep_survivors(collector.members.size());
    }
    active = nullptr;
    collecting = false;
  }

  managed_object& young() { return collector.generations[static_cast<std::size_t>(generation)]; }

  void keep_survivors(std::size_t survivors) {
    finished = true;
    collector.release_work_memory(generation, survivors);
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

gc_member* garbage_collector::entry_of(managed_object* object) noexcept {
  const int index = object->gc_refs_;
  if (index < 0 || static_cast<std::size_t>(index) >= members.size()) return nullptr;
  gc_member& entry = members[static_cast<std::size_t>(index)];
  return entry.object == object ? &entry : nullptr;
}

void garbage_collector::subtract_reference(gc_handle* handle) {
  managed_object* target = handle->target_;
  if (!target) return;
  if (target->gc_refs_ == managed_object::reachable) {
    // Not walked yet: in the set if the walk reaches it later.
    target->gc_refs_ = static_cast<int>(active->members.size());
    active->members.push_back({target, -1, gc_member_state::met});
    return;
  }
  gc_member* entry = active->entry_of(target);
  if (!entry) return;
  // A walked object's count never drops below 0, whatever a traverse reports.
  if (entry->state == gc_member_state::met || entry->count > 0) --entry->count;
}

void garbage_collector::mark_reference(gc_handle* handle) {
  managed_object* target = handle->target_;
  if (!target) return;
  gc_member* entry = active->entry_of(target);
  if (!entry) return;
  if (entry->state == gc_member_state::held) {
    active->reach(*entry);
    active->mark_stack.push_back(target);
  } else if (entry->state == gc_member_state::met) {
    target->gc_refs_ = managed_object::reachable;
    entry->state = gc_member_state::done;
  }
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

  const std::size_t count = examine(young);
  log_format(log_info, "Collecting garbage, generation %s, %s objects.", generation, count);
  mark();
  const std::size_t cleared = sweep();
  scope.keep_survivors(count - std::min(count, cleared));
  return cleared > 0;
}

std::size_t garbage_collector::examine(managed_object& young) {
  // One walk does what needs two in the plain form (counts first, then the
  // references taken off them): a reference to an object the walk has not
  // reached yet is counted in that object's entry and settled when the walk
  // gets there. Nothing here changes the list.
  //
  // The walk goes from the oldest object to the newest. Objects are mostly
  // allocated in the order they are tracked, and new ones join at the head,
  // so this way reads memory upwards, which the processor fetches ahead far
  // better than a walk downwards. The table so holds the list backwards, and
  // the later passes read it from its end.
  std::vector<disturbed_object> disturbed;
  std::size_t count = 0;
  try {
    for (managed_object* o = young.prev_; o != &young; o = o->prev_) {
      gc_member* entry = o->gc_refs_ == managed_object::reachable ? nullptr : entry_of(o);
      if (!entry || entry->state != gc_member_state::met) {
        if (o->gc_refs_ != managed_object::reachable) disturbed.push_back({o, o->ref_count_, o->gc_refs_});
        o->gc_refs_ = static_cast<int>(members.size());
        entry = &members.push_back({o, 0, gc_member_state::met});
      }
      entry->count = std::max(0, o->ref_count_ + entry->count);
      entry->state = gc_member_state::held;
      // Held from here to the sweep, so that clearing garbage never releases
      // an object the collection still has to visit down to zero.
      ++o->ref_count_;
      ++count;
      o->traverse(&subtract_reference);
    }
  } catch (...) {
    report_disturbed(disturbed);
    throw;
  }
  report_disturbed(disturbed);
  return count;
}

void garbage_collector::report_disturbed(const std::vector<disturbed_object>& disturbed) {
  // In list order, the reverse of the walk's.
  for (auto it = disturbed.rbegin(); it != disturbed.rend(); ++it) {
    // typeid of a named reference: clang warns when the operand expression has effects.
    const managed_object& object = *it->object;
    log_format(log_critical,
               "Object in garbage collector not marked reachable:\n  %s of type %s, ref_count %s, gc_refs %s.\n",
               static_cast<const void*>(it->object), readable_type_name(typeid(object)), it->ref_count, it->gc_refs);
  }
}

void garbage_collector::reach(gc_member& entry) {
  entry.state = gc_member_state::reached;
  entry.object->gc_refs_ = managed_object::reachable;
  // The hold is dropped directly: the object has a reference besides it, so
  // no release code has to run.
  --entry.object->ref_count_;
}

void garbage_collector::mark() {
  // From the end of the table, so in list order. Entries are only appended
  // while the set is walked, so indices stay valid; each traverse runs once
  // the object is reached.
  for (std::size_t end = members.size(); end > 0;) {
    const std::span<gc_member> run = members.run_before(end);
    for (std::size_t i = run.size(); i-- > 0;) {
      gc_member& entry = run[i];
      if (entry.state == gc_member_state::met) {
        // Referenced from the set but never walked: it belongs to an older
        // generation or to no collector.
        entry.object->gc_refs_ = managed_object::reachable;
        entry.state = gc_member_state::done;
        continue;
      }
      if (entry.state != gc_member_state::held || entry.count == 0) continue;
      managed_object* root = entry.object;
      reach(entry);
      root->traverse(&mark_reference);
      while (!mark_stack.empty()) {
        managed_object* next = mark_stack.back();
        mark_stack.pop_back();
        next->traverse(&mark_reference);
      }
    }
    end -= run.size();
  }
}

std::size_t garbage_collector::sweep() {
  // From the end of the table, so in list order. Every garbage object is
  // held, so clearing one never releases another to zero: a long garbage
  // chain is not torn down by a recursion as deep as the chain. Dropping an
  // object's hold right after its clear destroys it, or the object still
  // referencing it does so when cleared in turn (by then it has nothing left
  // to release). The table is read, never the objects that are not held:
  // whatever clearing frees, the held ones live until their turn. An object
  // that clearing made referenced again stays in its generation with the
  // survivors. Nothing adds entries now, and the states are left as they
  // are unless an exception needs them.
  std::size_t cleared = 0;
  for (std::size_t end = members.size(); end > 0;) {
    const std::span<gc_member> run = members.run_before(end);
    const std::size_t start = end - run.size();
    for (std::size_t i = run.size(); i-- > 0;) {
      // The table names the objects to come, so their memory (the base part
      // and the fields after it) is fetched while this one is cleared.
      if (start + i >= sweep_prefetch_distance) {
        const managed_object* ahead = i >= sweep_prefetch_distance ? run[i - sweep_prefetch_distance].object
                                                                   : members[start + i - sweep_prefetch_distance].object;
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof(managed_object), 1);
      }
      const gc_member& entry = run[i];
      if (entry.state != gc_member_state::held) continue;
      ++cleared;
      managed_object* o = entry.object;
      o->gc_refs_ = managed_object::reachable;
      try {
        o->clear();
      } catch (...) {
        forget_cleared(start + i);
        o->release();
        throw;
      }
      o->release();
    }
    end = start;
  }
  return cleared;
}

void garbage_collector::forget_cleared(std::size_t first) noexcept {
  for (std::size_t i = first; i < members.size(); ++i) {
    gc_member& entry = members[i];
    if (entry.state == gc_member_state::held) entry.state = gc_member_state::done;
  }
}

void garbage_collector::restore() noexcept {
  // Holds are dropped only once every state is back. Dropping one may free
  // objects anywhere, but never another held one, and only held entries are
  // read in the second pass.
  for (std::size_t i = 0; i < members.size(); ++i) {
    gc_member& entry = members[i];
    if (entry.state == gc_member_state::met || entry.state == gc_member_state::held)
      entry.object->gc_refs_ = managed_object::reachable;
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    gc_member& entry = members[i];
    if (entry.state != gc_member_state::held) continue;
    entry.state = gc_member_state::done;
    try {
      entry.object->release();
    } catch (...) {
      report_current_exception();
    }
  }
}

void garbage_collector::release_work_memory(int generation, std::size_t survivors) noexcept {
  table_need[static_cast<std::size_t>(generation)] = survivors;
  members.clear(*std::max_element(table_need.begin(), table_need.end()));
  mark_stack.clear();
  if (mark_stack.capacity() > kept_mark_stack_entries) std::vector<managed_object*>().swap(mark_stack);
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
