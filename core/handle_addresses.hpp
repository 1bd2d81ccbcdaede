// The set of handle addresses an untracked object keeps. Most objects have a
// single handle while untracked, so one address is stored inline and only a
// second one moves the set to the heap; the whole set is one word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace corvane {

class gc_handle;

class handle_addresses {
 public:
  handle_addresses() = default;
  handle_addresses(const handle_addresses&) = delete;
  handle_addresses& operator=(const handle_addresses&) = delete;
  // Inline: every managed object ends here, and most with an empty set.
  ~handle_addresses() {
    if (on_heap()) clear();
  }

  // An address already present is not inserted twice.
  void insert(gc_handle* handle);
  void erase(gc_handle* handle) noexcept;
  std::size_t size() const noexcept;
  bool empty() const noexcept { return bits == 0; }
  void clear() noexcept;
  // Every address, leaving the set empty.
  std::vector<gc_handle*> take();

 private:
  using heap_set = std::unordered_set<gc_handle*>;

  // Handles are word-aligned, so the low bit tells the two forms apart.
  static constexpr std::uintptr_t heap_tag = 1;
  bool on_heap() const noexcept { return (bits & heap_tag) != 0; }
  heap_set* heap() const noexcept { return reinterpret_cast<heap_set*>(bits & ~heap_tag); }
  gc_handle* single() const noexcept { return reinterpret_cast<gc_handle*>(bits); }

  // 0: empty; low bit clear: the one address; low bit set: a heap_set.
  std::uintptr_t bits = 0;
};

}  // namespace corvane
