#include "names/qstring_registry.hpp"

#include <limits>
#include <mutex>
#include <shared_mutex>

#include "names/predefined_names.hpp"

namespace corvane {

qstring_registry* qstring_registry::constructed = nullptr;

qstring_registry& qstring_registry::instance() {
  static qstring_registry* const registry = new qstring_registry();
  return *registry;
}

// Nodes made so far are released by the member destructors when the list
// fails part-way; they unlink through `constructed`, since instance() is
// still inside its one-time initialisation then.
qstring_registry::qstring_registry() try {
  constructed = this;
  qstring_node::count_guard = &mutex;
  predefined.reserve(predefined_name_count);
  for (std::string_view text : predefined_names) predefined.push_back(intern(std::string(text)));
} catch (...) {
  constructed = nullptr;
  qstring_node::count_guard = nullptr;
}

const qstring& qstring_registry::predefined_name(int id) const { return predefined[static_cast<std::size_t>(id)]; }

qstring_node* qstring_registry::find_live(std::uint32_t key, std::string_view text) const {
  // Inside an owner section no other thread counts: a plain store does.
  const bool counts_alone = mutex.in_owner_section();
  return table.find(key, text, [counts_alone](qstring_node* candidate) {
    // A node whose count already reached 0 is being destroyed: never revive
    // it; a later entry or a fresh node serves instead.
    std::int32_t count = candidate->ref_count.load(std::memory_order_relaxed);
    if (counts_alone) {
      if (count > 0) candidate->ref_count.store(count + 1, std::memory_order_relaxed);
      return count > 0;
    }
    while (count > 0 &&
           !candidate->ref_count.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) {
    }
    return count > 0;
  });
}

qstring qstring_registry::intern(std::string_view text) {
  const std::uint32_t key = qstring_table::key_of(text);
  {
    std::shared_lock<read_mostly_lock> lock(mutex);
    if (qstring_node* node = find_live(key, text)) return qstring(node);
    // Biased to this thread, the hold keeps every other thread out already.
    if (mutex.in_owner_section()) return add_node(key, text, qstring_hash(text.data(), text.size()));
  }
  // Only a new node needs the stored hash; computed before the lock is held.
  const std::uint32_t hash = qstring_hash(text.data(), text.size());
  std::unique_lock<read_mostly_lock> lock(mutex);
  // Another thread may have made the node between the two locks.
  if (qstring_node* node = find_live(key, text)) return qstring(node);
  return add_node(key, text, hash);
}

qstring qstring_registry::add_node(std::uint32_t key, std::string_view text, std::uint32_t hash) {
  // Room first: once the node exists nothing below can fail.
  table.reserve_one();
  auto* node = new qstring_node(text, hash);
  node->ref_count.store(1, std::memory_order_relaxed);
  node->table_key = key;
  node->id = next_id;
  // Past the top the counter wraps to the first run-time id, never into the
  // predefined range that other code compares against.
  next_id = next_id == std::numeric_limits<std::int32_t>::max() ? predefined_name_count : next_id + 1;
  table.insert(node, key, node->text);
  return qstring(node);
}

void qstring_registry::unlink_node(qstring_node* node) noexcept {
  if (constructed != nullptr) constructed->unlink(node);
}

void qstring_registry::unlink(qstring_node* node) noexcept {
  std::unique_lock<read_mostly_lock> lock(mutex);
  table.erase(node, node->table_key);
}

}  // namespace corvane
