// The registry's table of live nodes: open addressing with linear probing,
// keyed by the stored hash, each slot carrying the text's bytes and length
// beside the node so that a look-up compares without touching other nodes.
// Not synchronised: the registry reads it under a shared lock and changes it
// under an exclusive one.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace corvane {

class qstring_node;

class qstring_table {
 public:
  qstring_table();

  // Calls accept(node) for each live node whose text equals `text`, in probe
  // order, until it returns true; returns that node, or null.
  template <typename Accept>
  qstring_node* find(std::uint32_t hash, std::string_view text, Accept&& accept) const {
    for (std::size_t i = home(hash);; i = (i + 1) & mask) {
      const slot& s = slots[i];
      if (s.node == nullptr) return nullptr;
      if (s.hash != hash) continue;
      // The node's count is touched next if the texts match: fetch its line
      // while the text is compared, rather than after.
      __builtin_prefetch(s.node, 1);
      if (same_text(s, text) && accept(s.node)) return s.node;
    }
  }

  // Makes room for one more entry; may throw std::bad_alloc, leaving the
  // table as it was.
  void reserve_one();
  // Adds an entry; reserve_one must have been called just before.
  void insert(qstring_node* node, std::uint32_t hash, std::string_view text) noexcept;
  // Removes the entry of this node, found by its hash and identity; does
  // nothing when the node has none.
  void erase(const qstring_node* node, std::uint32_t hash) noexcept;

 private:
  // node is null in an empty slot. size_hint is the text's length, or
  // long_text for texts that long or longer (then the node's own length is
  // compared). text points into the node's text, which never changes.
  struct slot {
    const char* text = nullptr;
    qstring_node* node = nullptr;
    std::uint32_t hash = 0;
    std::uint32_t size_hint = 0;
  };
  static constexpr std::uint32_t long_text = UINT32_MAX;

  static std::uint32_t size_hint_of(std::size_t size) {
    return size >= long_text ? long_text : static_cast<std::uint32_t>(size);
  }
  static bool same_text(const slot& s, std::string_view text) {
    if (s.size_hint != size_hint_of(text.size())) return false;
    if (s.size_hint == long_text) return same_long_text(s, text);
    return text.empty() || std::memcmp(s.text, text.data(), text.size()) == 0;
  }
  static bool same_long_text(const slot& s, std::string_view text);

  // The probe sequence starts at the hash spread by a Fibonacci multiply:
  // the stored hash ends each text with the same few operations, so its low
  // bits alone cluster for texts that differ only at the end.
  std::size_t home(std::uint32_t hash) const { return (hash * 0x9e3779b9u) >> shift; }
  void place(const slot& entry) noexcept;

  // capacity is a power of two and `used` at most three quarters of it, so
  // probe runs stay short and every probe meets an empty slot; mask = capacity - 1, shift = 32 - log2(capacity).
  std::unique_ptr<slot[]> slots;
  std::size_t capacity = 0;
  std::size_t mask = 0;
  int shift = 32;
  std::size_t used = 0;
};

}  // namespace corvane
