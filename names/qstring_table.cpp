#include "names/qstring_table.hpp"

#include <bit>
#include <new>

#include "names/qstring.hpp"

namespace corvane {

namespace {

// Room for the predefined names and the first run-time ones without growing.
constexpr std::size_t initial_capacity = 4096;

}  // namespace

qstring_table::qstring_table()
    : slots(new slot[initial_capacity]),
      capacity(initial_capacity),
      mask(initial_capacity - 1),
      shift(32 - std::countr_zero(initial_capacity)) {}

bool qstring_table::same_long_text(const slot& s, std::string_view text) {
  return std::string_view(s.node->text) == text;
}

void qstring_table::reserve_one() {
  if ((used + 1) * 4 <= capacity * 3) return;
  if (shift == 0) throw std::bad_alloc();
  const std::size_t grown = capacity * 2;
  std::unique_ptr<slot[]> old(new slot[grown]);
  old.swap(slots);
  const std::size_t old_capacity = capacity;
  capacity = grown;
  mask = grown - 1;
  --shift;
  for (std::size_t i = 0; i < old_capacity; ++i)
    if (old[i].node != nullptr) place(old[i]);
}

void qstring_table::place(const slot& entry) noexcept {
  std::size_t i = home(entry.key);
  while (slots[i].node != nullptr) i = (i + 1) & mask;
  slots[i] = entry;
}

void qstring_table::insert(qstring_node* node, std::uint32_t key, std::string_view text) noexcept {
  place(slot{text.data(), node, key, size_hint_of(text.size())});
  ++used;
}

void qstring_table::erase(const qstring_node* node, std::uint32_t key) noexcept {
  std::size_t hole = home(key);
  while (slots[hole].node != node) {
    if (slots[hole].node == nullptr) return;
    hole = (hole + 1) & mask;
  }
  // Backward shift: move up every later entry of the run that may sit in the
  // hole, so that no probe meets an empty slot before its entry.
  for (std::size_t next = (hole + 1) & mask; slots[next].node != nullptr; next = (next + 1) & mask) {
    const std::size_t wanted = home(slots[next].key);
    // The entry at `next` may move to `hole` when its home is not in the
    // cyclic range (hole, next].
    if (((next - wanted) & mask) >= ((next - hole) & mask)) {
      slots[hole] = slots[next];
      hole = next;
    }
  }
  slots[hole] = slot{};
  --used;
}

}  // namespace corvane
