// The generational cycle collector. Tracked objects live in four generations;
// a collection of generation g examines generations 0..g together, frees the
// groups that only the group itself references, and moves the survivors one
// generation older. One collector serves the process, owned by the "garbage
// collector" service; everything here belongs to one thread.
#pragma once

#include <array>
#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/gc_handle.hpp"
#include "core/gc_member_table.hpp"
#include "core/managed_object.hpp"

namespace corvane {

class garbage_collector {
 public:
  static constexpr int generation_count = 4;
  static constexpr int oldest_generation = generation_count - 1;
  // Tracked objects between two collections of generation 0.
  static constexpr int collection_threshold = 511;
  // Collections of one generation before the next older one is taken too.
  static constexpr int generation_fall_off = 15;

  garbage_collector() = default;
  garbage_collector(const garbage_collector&) = delete;
  garbage_collector& operator=(const garbage_collector&) = delete;
  // Objects still tracked are left alive, unlinked from the generations.
  ~garbage_collector() noexcept = default;

  // Hands a new object to the collector and gives up its creation reference;
  // the caller must hold a reference of its own (else the object dies here).
  // Every 512th call starts a collection.
  void track(managed_object* object);

  // Collects generations 0..generation; true when something was cleared.
  // Does nothing and returns false inside a running collection.
  bool collect(int generation);

  // Releases the root handles, collects until nothing more is freed (at most
  // 16 full collections) and logs the objects that survive. Never throws.
  void shut_down() noexcept;

  // The process-wide collector while the service runs, else null.
  static garbage_collector* instance() noexcept;
  // Root handles (e.g. in static storage) are released at shutdown. Both do
  // nothing while the service is not running. A root must be removed before
  // the handle itself dies.
  static void add_root(gc_handle* root);
  static void remove_root(gc_handle* root) noexcept;

  std::size_t generation_size(int generation) const;
  int counter(int index) const { return counters[static_cast<std::size_t>(index)]; }

 private:
  class collection;

  // Moves the whole list of `from` to the end of `to`.
  static void append_list(managed_object& from, managed_object& to) noexcept;
  // The entry `object` has in the running collection, or null.
  gc_member* entry_of(managed_object* object) noexcept;
  static void subtract_reference(gc_handle* handle);
  static void mark_reference(gc_handle* handle);
  // Walks `young`, holds each object, counts its references and takes off
  // those from inside the set; returns how many objects `young` holds.
  std::size_t examine(managed_object& young);
  // An object whose state was disturbed between collections, as the walk
  // found it.
  struct disturbed_object {
    managed_object* object;
    int ref_count;
    int gc_refs;
  };
  // Logs the disturbed objects, each at level critical.
  static void report_disturbed(const std::vector<disturbed_object>& disturbed);
  // Marks what the objects with outside references reach and drops their
  // holds; everything else walked stays held, and what was met but never
  // walked is left as it was.
  void mark();
  // Marks one object reachable and drops the collector's hold on it.
  void reach(gc_member& entry);
  // Clears the held objects and drops their holds; returns how many it
  // cleared.
  std::size_t sweep();
  // When clearing the object of entry `first` failed: the held entries from
  // it to the end were cleared, and restore must leave them alone.
  void forget_cleared(std::size_t first) noexcept;
  // After an exception: every object met reachable again, and the holds
  // dropped.
  void restore() noexcept;
  // Empties the table and the mark stack after a collection of
  // `generation` that left `survivors` of the objects it walked. The table
  // keeps room for as many entries as the last collection of any generation
  // left survivors; the mark stack keeps at most kept_mark_stack_entries.
  void release_work_memory(int generation, std::size_t survivors) noexcept;

  // A longer mark stack is given back after its collection (512 KiB).
  static constexpr std::size_t kept_mark_stack_entries = std::size_t{1} << 16;

  // Sentinels of circular lists; generation 0 receives newly tracked objects.
  std::array<managed_object, generation_count> generations;
  // counters[0]: objects tracked since the last collection; counters[k]:
  // collections started by track since generation k was last collected.
  std::array<int, generation_count> counters{};
  std::unordered_set<gc_handle*> roots;
  // The objects of the running collection in the order met, so that the
  // mark and sweep passes read one dense table instead of every object.
  gc_member_table members;
  // The survivors of the last collection of each generation. The table
  // keeps its blocks between collections for the largest of them, so that a
  // program whose objects live on walks them again in memory it already has,
  // and never keeps more than one block beyond that (or the first block,
  // which it always keeps): about 16 bytes for each object that survived
  // the last collection of the generation with the most survivors.
  std::array<std::size_t, generation_count> table_need{};
  // The work stack of the mark pass, kept to reuse its storage (bounded by
  // kept_mark_stack_entries).
  std::vector<managed_object*> mark_stack;
};

// A full collection on the process-wide collector; the service must run.
bool collect_garbage();

// Creates a T, hands it to the process-wide collector when the service runs
// (else it lives by reference counting alone) and returns the one handle.
template <typename T, typename... Args>
gc_handle make_managed(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  gc_handle handle(object);
  if (garbage_collector* collector = garbage_collector::instance())
    collector->track(object);
  else
    object->release();
  return handle;
}

// The "garbage collector" service, priority 1: the application runner
// starts it before and stops it after every other service.
namespace garbage_collector_service {

inline constexpr const char* name = "garbage collector";
inline constexpr int priority = 1;

// Creates the process-wide collector.
void initialize();
// Shuts the collector down (see garbage_collector::shut_down) and destroys
// it. Never throws; does nothing when the service is not running.
void shutdown() noexcept;

}  // namespace garbage_collector_service

}  // namespace corvane
