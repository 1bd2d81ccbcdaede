#include "names/qstring_registry.hpp"

#include <limits>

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
} catch (...) {
  constructed = nullptr;
}

const qstring& qstring_registry::predefined_name(int id) const { return predefined[static_cast<std::size_t>(id)]; }

qstring qstring_registry::intern(const std::string& text) {
  const std::uint32_t hash = qstring_hash(text.data(), text.size());
  std::unique_lock<std::mutex> lock(mutex);
  auto [first, last] = table.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    qstring_node* candidate = it->second;
    if (candidate->text.size() != text.size()) continue;
    if (candidate->text != text) continue;
    // A node whose count already reached 0 is being destroyed on another
    // thread: never revive it, make a fresh node instead.
    std::int32_t count = candidate->ref_count.load(std::memory_order_relaxed);
    while (count > 0 &&
           !candidate->ref_count.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) {
    }
    if (count > 0) return qstring(candidate);
  }
  auto* node = new qstring_node(text, hash);
  node->ref_count.store(1, std::memory_order_relaxed);
  qstring handle(node);
  node->id = next_id;
  // Past the top the counter wraps to the first run-time id, never into the
  // predefined range that other code compares against.
  next_id = next_id == std::numeric_limits<std::int32_t>::max() ? predefined_name_count : next_id + 1;
  try {
    if (first != last)
      table.emplace_hint(first, hash, node);
    else
      table.emplace(hash, node);
  } catch (...) {
    // Releasing the handle unlinks the node, which takes the lock.
    lock.unlock();
    throw;
  }
  return handle;
}

void qstring_registry::unlink_node(qstring_node* node) noexcept {
  if (constructed != nullptr) constructed->unlink(node);
}

void qstring_registry::unlink(qstring_node* node) noexcept {
  std::lock_guard<std::mutex> lock(mutex);
  auto [first, last] = table.equal_range(node->hash);
  for (auto it = first; it != last; ++it) {
    if (it->second == node) {
      table.erase(it);
      return;
    }
  }
}

}  // namespace corvane
