/*
 * Handles share one counted block of 256 entries: copying a handle raises the count, dropping one
 * lowers it, and the last to go deletes the block. Writes pass through make_unique, which first
 * gives a sharing handle its own copy.
 */
#include "quorvellis/color_table.hpp"

#include <algorithm>

namespace corvane::quorvellis {

color_table::color_table() : data(new shared_entries) {
  for (std::uint32_t i = 0; i < 256; ++i) data->entries[i] = i * 0x010101;
}

color_table::color_table(const std::uint32_t (&entries)[256]) : data(new shared_entries) {
  std::copy(entries, entries + 256, data->entries);
}

color_table::color_table(const color_table& other) : data(other.data) { ++data->count; }

color_table& color_table::operator=(const color_table& other) {
  // Counted before the release, so assigning a table to itself cannot delete its block.
  ++other.data->count;
  release(data);
  data = other.data;
  return *this;
}

color_table::~color_table() { release(data); }

void color_table::release(shared_entries* entries) {
  if (--entries->count == 0) delete entries;
}

std::uint32_t& color_table::at(int index) {
  make_unique();
  return data->entries[index];
}

void color_table::make_unique() {
  if (data->count.load() <= 1) return;
  auto* copy = new shared_entries;
  std::copy(data->entries, data->entries + 256, copy->entries);
  release(data);
  data = copy;
}

}  // namespace corvane::quorvellis
