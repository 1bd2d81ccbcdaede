// The table in which a collection keeps what it knows of each object it
// meets, in the order met. It grows in blocks that never move, so an entry
// stays where it is while others are added. The blocks after the first are
// backed by huge pages where the system offers them, so that a collection of
// millions of objects costs a handful of page faults instead of thousands.
// Clearing keeps the blocks that the owner asks to keep and the first one;
// the others go back to the system.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace corvane {

class managed_object;

enum class gc_member_state : int {
  // Referenced from the set, not yet walked: outside the set unless the walk
  // reaches it. count holds the references found so far, negated.
  met,
  // Walked and held by the collector; count is the references from outside
  // the set. Garbage unless the mark pass reaches it.
  held,
  // Reachable: the hold is dropped and gc_refs is reachable again.
  reached,
  // Outside the set, or garbage that the sweep has cleared.
  done,
};

struct gc_member {
  managed_object* object;
  int count;
  gc_member_state state;
};

class gc_member_table {
 public:
  gc_member_table() = default;
  gc_member_table(const gc_member_table&) = delete;
  gc_member_table& operator=(const gc_member_table&) = delete;
  ~gc_member_table();

  std::size_t size() const noexcept { return count; }
  gc_member& operator[](std::size_t index) noexcept { return blocks[index >> block_shift][index & block_mask]; }
  // Throws std::bad_alloc when no block can be had.
  gc_member& push_back(const gc_member& entry) {
    if ((count & block_mask) == 0 && (count >> block_shift) == blocks.size()) add_block();
    gc_member& slot = (*this)[count];
    slot = entry;
    ++count;
    return slot;
  }
  // The entries from the start of the block holding entry end - 1 up to
  // `end` (0 < end <= size()), so that a pass reads the table backwards
  // through a pointer instead of indexing each entry.
  std::span<gc_member> run_before(std::size_t end) noexcept {
    const std::size_t start = (end - 1) & ~block_mask;
    return {&(*this)[start], end - start};
  }
  // Forgets every entry and gives back every block but the first and those
  // needed for `kept_entries` entries.
  void clear(std::size_t kept_entries = 0) noexcept;

 private:
  static constexpr std::size_t block_shift = 17;
  static constexpr std::size_t block_entries = std::size_t{1} << block_shift;
  static constexpr std::size_t block_mask = block_entries - 1;

  void add_block();

  std::vector<gc_member*> blocks;
  std::size_t count = 0;
};

}  // namespace corvane
