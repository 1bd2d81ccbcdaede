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
  predefined.reserve(predefined_name_count);
  for (std::string_view text : predefined_names) predefined.push_back(intern(std::string(text)));
  // Never released from here on: the registry outlives every handle. Set
  // before instance() hands the registry out, so no other thread sees the
  // flag change.
  for (const qstring& name : predefined) name.node->pinned = true;
} catch (...) {
  constructed = nullptr;
}

const qstring& qstring_registry::predefined_name(int id) const { return predefined[static_cast<std::size_t>(id)]; }

qstring_node* qstring_registry::find_live(std::uint32_t hash, std::string_view text) const {
  return table.find(hash, text, [](qstring_node* candidate) {
    // A node whose count already reached 0 is being destroyed on another
    // thread: never revive it; a later entry or a fresh node serves instead.
    if (candidate->pinned) return true;
    std::int32_t count = candidate->ref_count.load(std::memory_order_relaxed);
    while (count > 0 &&
           !candidate->ref_count.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) {
    }
    return count > 0;
  });
}

qstring qstring_registry::intern(std::string_view text) {
  const std::uint32_t hash = qstring_hash(text.data(), text.size());
  {
    std::shared_lock<read_mostly_lock> lock(mutex);
    if (qstring_node* node = find_live(hash, text)) return qstring(node);
  }
  std::unique_lock<read_mostly_lock> lock(mutex);
  // Another thread may have made the node between the two locks.
  if (qstring_node* node = find_live(hash, text)) return qstring(node);
  // Room first: once the node exists nothing below can fail.
  table.reserve_one();
  auto* node = new qstring_node(text, hash);
  node->ref_count.store(1, std::memory_order_relaxed);
  node->id = next_id;
  // Past the top the counter wraps to the first run-time id, never into the
  // predefined range that other code compares against.
  next_id = next_id == std::numeric_limits<std::int32_t>::max() ? predefined_name_count : next_id + 1;
  table.insert(node, hash, node->text);
  return qstring(node);
}

void qstring_registry::unlink_node(qstring_node* node) noexcept {
  if (constructed != nullptr) constructed->unlink(node);
}

void qstring_registry::unlink(qstring_node* node) noexcept {
  std::unique_lock<read_mostly_lock> lock(mutex);
  table.erase(node, node->hash);
}

}  // namespace corvane
