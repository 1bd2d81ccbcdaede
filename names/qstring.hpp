// Interned names: a one-pointer handle to a shared node holding the text, its
// hash and its id. Equal texts share one node, so == is a pointer comparison.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <boost/intrusive_ptr.hpp>
#include <boost/operators.hpp>
#include <utf8.h>

#include "names/read_mostly_lock.hpp"

namespace corvane {

class qstring_registry;
class qstring_table;

class qstring_node {
 public:
  qstring_node(const std::string& text, std::uint32_t hash);
  qstring_node(const char* text, std::uint32_t hash);
  qstring_node(std::string_view text, std::uint32_t hash);
  qstring_node(const qstring_node&) = delete;
  qstring_node& operator=(const qstring_node&) = delete;
  // Removes the node from the registry; runs only when the count reaches 0.
  ~qstring_node();

 private:
  friend class qstring;
  friend class qstring_registry;
  friend class qstring_table;
  friend void intrusive_ptr_add_ref(qstring_node* node) noexcept;
  friend void intrusive_ptr_release(qstring_node* node) noexcept;

  // Counting up and down, with plain stores while the registry's lock is
  // biased to the calling thread (no other thread counts then), atomically
  // otherwise. count_down is true when it took the last reference.
  void count_up() noexcept {
    if (count_guard->enter_owner_section()) {
      ref_count.store(ref_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
      count_guard->leave_owner_section();
    } else {
      ref_count.fetch_add(1, std::memory_order_relaxed);
    }
  }
  bool count_down() noexcept {
    if (count_guard->enter_owner_section()) {
      const std::int32_t left = ref_count.load(std::memory_order_relaxed) - 1;
      ref_count.store(left, std::memory_order_relaxed);
      count_guard->leave_owner_section();
      return left == 0;
    }
    return ref_count.fetch_sub(1, std::memory_order_acq_rel) == 1;
  }

  // The registry's lock, whose bias covers every node's count; set by the
  // registry before it makes its first node.
  static inline read_mostly_lock* count_guard = nullptr;

  // Handles referring to the node, the registry's predefined vector included.
  std::atomic<std::int32_t> ref_count{0};
  // The registry table's key of the text (not `hash`), set with `id`.
  std::uint32_t table_key = 0;
  // The fields below never change once the node has been handed out.
  std::string text;
  std::uint32_t hash;
  std::int32_t id = 0;
};

// Inline: copying and dropping names is the hot path of every name-keyed table.
inline void intrusive_ptr_add_ref(qstring_node* node) noexcept { node->count_up(); }

// The node dies outside the count's owner section: its destructor takes the
// registry's lock.
inline void intrusive_ptr_release(qstring_node* node) noexcept {
  if (node->count_down()) delete node;
}

class qstring : boost::operators_impl::totally_ordered1<qstring> {
 public:
  using utf8_iterator = utf8::iterator<std::string::const_iterator>;

  qstring();
  // A predefined name by its id (0 to 1194); throws std::out_of_range outside.
  explicit qstring(int id);
  qstring(const char* text);  // NOLINT(google-explicit-constructor): names are written as literals
  qstring(const std::string& text);  // NOLINT(google-explicit-constructor)
  qstring(std::string&& text);       // NOLINT(google-explicit-constructor)
  // Explicit: a view converts from many types, and interning should show.
  explicit qstring(std::string_view text);

  qstring(const qstring&) = default;
  qstring(qstring&& other) noexcept = default;
  qstring& operator=(const qstring&) = default;
  qstring& operator=(qstring&& other) noexcept = default;
  ~qstring() = default;

  // The same as constructing from the text; reads better where the text is a
  // temporary.
  static qstring intern(std::string text);
  static qstring join_with_underscore(const qstring& first, const qstring& second);

  const std::string& str() const { return node->text; }
  operator const std::string&() const { return node->text; }  // NOLINT
  std::size_t size() const { return node->text.size(); }
  char operator[](std::size_t index) const { return node->text[index]; }
  std::uint32_t hash() const { return node->hash; }
  std::int32_t id() const { return node->id; }
  bool empty() const;

  utf8_iterator utf8_begin() const;
  utf8_iterator utf8_end() const;

  // The text between two quote_char, escaped so that it holds only printable
  // ASCII; raw_bytes escapes byte by byte, otherwise by code point.
  qstring quote(char quote_char, bool raw_bytes) const;

  friend bool operator==(const qstring& a, const qstring& b) { return a.node == b.node; }
  friend bool operator<(const qstring& a, const qstring& b);

 private:
  friend class qstring_registry;
  // Adopts a reference the caller has already counted.
  explicit qstring(qstring_node* counted) : node(counted, false) {}

  // Null only in a handle that has been moved from.
  boost::intrusive_ptr<qstring_node> node;
};

qstring operator+(const qstring& left, const qstring& right);
std::ostream& operator<<(std::ostream& out, const qstring& name);

// The hash every node stores: Boost's 32-bit hash_range over the bytes taken
// as signed char, with no length step and no final mix.
std::uint32_t qstring_hash(const char* data, std::size_t size);

}  // namespace corvane

// Lets names key std::unordered_map and friends by their stored hash.
template <>
struct std::hash<corvane::qstring> {
  std::size_t operator()(const corvane::qstring& name) const noexcept { return name.hash(); }
};
