// The registry's table of live nodes: open addressing with linear probing,
// each slot carrying the text's bytes and length beside the node so that a
// look-up compares without touching other nodes.
//
// The table is keyed by a hash of its own, not by the nodes' stored hash:
// that one folds a byte at a time through a chain no processor can run in
// parallel, and finding a live name would cost more than the rest of the
// look-up. This key reads eight bytes at a time; the stored hash is computed
// only when a node is made.
//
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

  // The table's key of a text; spread over all 32 bits.
  static std::uint32_t key_of(std::string_view text) noexcept {
    const char* p = text.data();
    const std::size_t size = text.size();
    std::uint64_t seed = size * 0x9e3779b97f4a7c15u;
    std::uint64_t a = 0, b = 0;
    if (size >= 8) {
      std::size_t left = size;
      for (; left > 16; left -= 16, p += 16) seed = mix(word(p) ^ 0xa0761d6478bd642fu, word(p + 8) ^ seed);
      // The last 1 to 16 bytes as two words; when fewer than 8 remain, the
      // words reach back into bytes already folded in.
      a = word(left >= 8 ? p : p + left - 16);
      b = word(p + left - 8);
    } else if (size >= 4) {
      a = half(p);
      b = half(p + size - 4);
    } else if (size > 0) {
      a = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
          (std::uint64_t{static_cast<unsigned char>(p[size / 2])} << 8) | static_cast<unsigned char>(p[size - 1]);
    }
    const std::uint64_t h = mix(a ^ 0xe7037ed1a0b428dbu, b ^ seed);
    return static_cast<std::uint32_t>(mix(h, 0x8ebc6af09c88c6e3u) >> 32);
  }

  // Calls accept(node) for each live node whose text equals `text`, in probe
  // order, until it returns true; returns that node, or null. `key` is
  // key_of(text).
  template <typename Accept>
  qstring_node* find(std::uint32_t key, std::string_view text, Accept&& accept) const {
    const std::uint32_t size_hint = size_hint_of(text.size());
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
      const slot& s = slots[i];
      if (s.node == nullptr) return nullptr;
      if (s.key != key || s.size_hint != size_hint) continue;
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
  void insert(qstring_node* node, std::uint32_t key, std::string_view text) noexcept;
  // Removes the entry of this node, found by its key and identity; does
  // nothing when the node has none.
  void erase(const qstring_node* node, std::uint32_t key) noexcept;

 private:
  // node is null in an empty slot. size_hint is the text's length, or
  // long_text for texts that long or longer (then the node's own length is
  // compared). text points into the node's text, which never changes.
  struct slot {
    const char* text = nullptr;
    qstring_node* node = nullptr;
    std::uint32_t key = 0;
    std::uint32_t size_hint = 0;
  };
  static constexpr std::uint32_t long_text = UINT32_MAX;

  static std::uint64_t word(const char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  static std::uint64_t half(const char* p) noexcept {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  // Folds the two halves of the full product: every input bit reaches the
  // high half of the key.
  static std::uint64_t mix(std::uint64_t a, std::uint64_t b) noexcept {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  }

  static std::uint32_t size_hint_of(std::size_t size) {
    return size >= long_text ? long_text : static_cast<std::uint32_t>(size);
  }
  // The sizes are known equal. Texts of 8 to 32 bytes, most names, are
  // compared as four overlapping words without a call.
  static bool same_text(const slot& s, std::string_view text) {
    const std::size_t size = text.size();
    if (size >= 8 && size <= 32) {
      const char* a = s.text;
      const char* b = text.data();
      const std::size_t mid = size >= 16 ? 8 : size - 8, third = size >= 16 ? size - 16 : 0;
      return ((word(a) ^ word(b)) | (word(a + mid) ^ word(b + mid)) | (word(a + third) ^ word(b + third)) |
              (word(a + size - 8) ^ word(b + size - 8))) == 0;
    }
    if (s.size_hint == long_text) return same_long_text(s, text);
    return size == 0 || std::memcmp(s.text, text.data(), size) == 0;
  }
  static bool same_long_text(const slot& s, std::string_view text);

  // Keys are spread over all their bits: the top ones pick the home slot.
  std::size_t home(std::uint32_t key) const { return key >> shift; }
  void place(const slot& entry) noexcept;

  // capacity is a power of two and `used` at most three quarters of it, so
  // probe runs stay short and every probe meets an empty slot; mask =
  // capacity - 1, shift = 32 - log2(capacity).
  std::unique_ptr<slot[]> slots;
  std::size_t capacity = 0;
  std::size_t mask = 0;
  int shift = 32;
  std::size_t used = 0;
};

}  // namespace corvane
