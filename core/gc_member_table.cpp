#include "core/gc_member_table.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

namespace corvane {

namespace {

static_assert(sizeof(gc_member) == 16, "entries are meant to pack four to a cache line");

// Entries are indexed by an int (the object's gc_refs).
constexpr std::size_t most_entries = INT_MAX;

// A block of `bytes` aligned to its size, so that a huge page can back it
// whole; null when the system has no memory for it.
void* map_aligned(std::size_t bytes) {
  void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + bytes - 1) & ~(bytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + 2 * bytes - (aligned + bytes); tail > 0)
    munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

gc_member_table::~gc_member_table() {
  clear();
  if (!blocks.empty()) munmap(blocks.front(), block_entries * sizeof(gc_member));
}

void gc_member_table::add_block() {
  if (count + block_entries > most_entries) throw std::bad_alloc();
  blocks.reserve(blocks.size() + 1);
  const std::size_t bytes = block_entries * sizeof(gc_member);
  void* block = map_aligned(bytes);
  if (!block) throw std::bad_alloc();
  // The first block is kept, and only what small collections touch of it
  // should stay resident.
  madvise(block, bytes, blocks.empty() ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
  blocks.push_back(static_cast<gc_member*>(block));
}

void gc_member_table::clear(std::size_t kept_entries) noexcept {
  count = 0;
  const std::size_t kept = std::max<std::size_t>(1, (kept_entries + block_entries - 1) >> block_shift);
  for (std::size_t i = kept; i < blocks.size(); ++i) munmap(blocks[i], block_entries * sizeof(gc_member));
  if (blocks.size() > kept) blocks.resize(kept);
}

}  // namespace corvane
